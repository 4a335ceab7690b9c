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

void LoadItemGroupTable(Env& env) {
  DataFile armor(env, "client\\armorgrp.txt");
  DataFile weapon(env, "client\\weapongrp.txt");
  DataFile etc(env, "client\\etcitemgrp.txt");
  itemgrp.Clear();
  ReadRecords(armor, itemgrp, GroupRecord);
  ReadRecords(weapon, itemgrp, GroupRecord);
  ReadRecords(etc, itemgrp, GroupRecord);
  armor.reader.Close();
  weapon.reader.Close();
  etc.reader.Close();
}

void RunItemCheck(ResultList& list1, ResultList& list2, ResultList& list3,
                  Env& env) {
  LoadItemGroupTable(env);

  DataFile script(env, "Script\\Itemdata.txt");
  DataFile names(env, "client\\Itemname-e.txt");
  itemdata.Clear();
  itemname.Clear();
  ReadRecords(script, itemdata, ScriptItemRecord);
  ReadRecords(names, itemname, ItemNameRecord);
  script.reader.Close();
  names.reader.Close();

  ReportFindings(itemdata, itemname, itemgrp,
                 {"Item id= ", "client\\Itemname-e.txt", "\\Script\\Itemdata.txt",
                  "itemdata"},
                 list1, list2, list3);
}

}  // namespace velkaro
