#include "checks/npc_check.h"

#include <string>
#include <string_view>

#include "checks/findings.h"
#include "checks/line_fields.h"
#include "checks/record_tables.h"
#include "checks/table_loader.h"

namespace velkaro {

namespace {

bool ScriptNpcRecord(std::string_view line, std::string_view* id,
                     std::string_view* sysname) {
  *id = ThirdField(line);
  *sysname = BracketName(line);
  return true;
}

bool ClientNpcRecord(std::string_view line, std::string_view* id,
                     std::string_view* sysname) {
  *id = ExtractKeyValue(line, "npc_id=");
  *sysname = StripEnds(ExtractKeyValue(line, "npc_name="));
  return true;
}

}  // namespace

void RunNpcCheck(Env& env, CheckTables& tables, ResultList& list4,
                 ResultList& list5, ResultList& list6,
                 CheckProgress* progress) {
  {
    ProgressMeter meter(progress);
    ReadBuffer& buffer = tables.read_buffer;
    DataFile script(env, "Script\\npcdata.txt", meter, buffer);
    DataFile client(env, "client\\npcgrp.txt", meter, buffer);
    tables.npcdata.Clear();
    tables.npcgrp.Clear();
    ReadRecords(script, tables.npcdata, ScriptNpcRecord);
    ReadRecords(client, tables.npcgrp, ClientNpcRecord);
    script.reader.Close();
    client.reader.Close();
  }

  // Unlike the item check's list 2, list 5 names "Script\npcdata.txt"
  // without a leading "\": the lines have always read so.
  ReportFindings(tables.npcdata, tables.npcgrp, tables.npcgrp,
                 {4, "Npc id= ", "client\\npcgrp.txt", "Script\\npcdata.txt", "npcdata"},
                 list4, list5, list6);
}

}  // namespace velkaro
