#include "checks/item_check.h"

#include <string>
#include <string_view>

#include "checks/findings.h"
#include "checks/line_fields.h"
#include "checks/record_tables.h"
#include "checks/table_loader.h"

namespace velkaro {

namespace {

bool GroupRecord(std::string_view line, std::string_view* id,
                 std::string_view* sysname) {
  *id = ExtractKeyValue(line, "object_id=");
  *sysname = StripEnds(ExtractKeyValue(line, "object_name="));
  return true;
}

bool ScriptItemRecord(std::string_view line, std::string_view* id,
                      std::string_view* sysname) {
  if (Sub(line, 1, 10) != "item_begin") return false;
  *id = ThirdField(line);
  *sysname = BracketName(line);
  return true;
}

bool ItemNameRecord(std::string_view line, std::string_view* id,
                    std::string_view* sysname) {
  *id = ExtractKeyValue(line, "id=");
  *sysname = {};
  return true;
}

}  // namespace

void RunItemCheck(Env& env, CheckTables& tables, ResultList& list1,
                  ResultList& list2, ResultList& list3,
                  CheckProgress* progress) {
  {
    ProgressMeter meter(progress);
    ReadBuffer& buffer = tables.read_buffer;
    DataFile armor(env, "client\\armorgrp.txt", meter, buffer);
    DataFile weapon(env, "client\\weapongrp.txt", meter, buffer);
    DataFile etc(env, "client\\etcitemgrp.txt", meter, buffer);
    DataFile script(env, "Script\\Itemdata.txt", meter, buffer);
    DataFile names(env, "client\\Itemname-e.txt", meter, buffer);
    tables.itemgrp.Clear();
    tables.itemdata.Clear();
    tables.itemname.Clear();
    // The three files share one table, so an overflow names them together.
    constexpr std::string_view kGroupFiles =
        "client\\armorgrp.txt, client\\weapongrp.txt and "
        "client\\etcitemgrp.txt";
    ReadRecords(armor, tables.itemgrp, GroupRecord, kGroupFiles);
    ReadRecords(weapon, tables.itemgrp, GroupRecord, kGroupFiles);
    ReadRecords(etc, tables.itemgrp, GroupRecord, kGroupFiles);
    armor.reader.Close();
    weapon.reader.Close();
    etc.reader.Close();
    ReadRecords(script, tables.itemdata, ScriptItemRecord);
    ReadRecords(names, tables.itemname, ItemNameRecord);
    script.reader.Close();
    names.reader.Close();
  }

  // List 2 names "\Script\Itemdata.txt" with a leading "\" and list 1
  // "client\Itemname-e.txt" without: the lines have always read so.
  ReportFindings(tables.itemdata, tables.itemname, tables.itemgrp,
                 {1, "Item id= ", "client\\Itemname-e.txt", "\\Script\\Itemdata.txt",
                  "itemdata"},
                 list1, list2, list3);
}

}  // namespace velkaro
