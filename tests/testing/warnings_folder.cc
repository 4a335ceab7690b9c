/*
 * Builds the data folder that earns every warning kind and lists the warnings it must give, file
 * by file with the line that earns each; line numbers count comment and blank lines.
 */
#include "tests/testing/warnings_folder.h"

namespace velkaro::testing {

void WriteEveryWarningFolder(const TempFolder& folder) {
  folder.Write("client\\armorgrp.txt",
               JoinLines({"armor_begin\tobject_id=1001\tobject_name=[leather_cap]\tarmor_end",
                          "armor_begin\tobject_name=[no_id_helm]\tarmor_end",
                          "",
                          "armor_begin\tobject_id=1003\tobject_name=sword\tarmor_end",
                          "armor_begin\tobject_name=[plate]\tobject_id=1004"},
                         "\r\n"));
  folder.Write("client\\weapongrp.txt",
               JoinLines({"weapon_begin\tobject_id=1001\tobject_name=[blade]\tweapon_end",
                          "weapon_begin\tobject_id=\tobject_name=[bow]\tweapon_end"},
                         "\n"));
  // Id 012 is odd (kOddId); 1001 repeats once more.
  folder.Write("client\\etcitemgrp.txt",
               JoinLines({"etc_begin\tobject_id=012\tobject_name=[potion]\tetc_end",
                          "etc_begin\tobject_id=1001\tobject_name=[elixir]\tetc_end"},
                         "\n"));
  folder.Write("Script\\Itemdata.txt",
               JoinLines({"// items",
                          "item_begin\tweapon\t1001\t[leather_cap]\titem_end",
                          "item_begin weapon 1010 [space_sep]",
                          "item_begin\tarmor\t1011\tplate\titem_end",
                          "item_begin\tarmor\t1001\t[leather_cap]\titem_end"},
                         "\n"));
  folder.Write("client\\Itemname-e.txt",
               JoinLines({"item_name_begin\tid=1001\tname=[Cap]",
                          "item_name_begin\tname=[Nameless]",
                          "item_name_begin\tname=[Last]\tid=1",
                          "object_id=5\tid=9\tname=[Five]",
                          "item_name_begin\tid=1001\tname=[Cap again]"},
                         "\n"));
  // Here the comment line earns both kFewFields and kNoBrackets, and 20002 with a trailing space
  // earns kOddId.
  folder.Write("Script\\npcdata.txt",
               JoinLines({"// npc list",
                          "npc_begin\twarrior\t20001\t[orc]\tnpc_end",
                          "npc_begin\tmage\t20002 \t[orc_shaman]\tnpc_end"},
                         "\n"));
  folder.Write("client\\npcgrp.txt",
               JoinLines({"npcgrp_begin\tnpc_id=20001\tnpc_name=[orc]\tnpcgrp_end",
                          "npcgrp_begin\tnpc_name=[troll]\tnpcgrp_end",
                          Cp1251("npcgrp_begin\tnpc_id=20003\tnpc_name=гоблин\tnpcgrp_end"),
                          "npcgrp_begin\tnpc_id=20001\tnpc_name=[orc_lord]\tnpcgrp_end"},
                         "\n"));
}

const std::vector<ExpectedWarning>& EveryWarningFolderWarnings() {
  using K = WarningKind;
  // Built once and kept, so every caller gets the same vector.
  static const std::vector<ExpectedWarning> warnings = {
      {K::kNoKey, "client\\armorgrp.txt", 2},
      {K::kNameNotBracketed, "client\\armorgrp.txt", 4},
      {K::kValueAtLineEnd, "client\\armorgrp.txt", 5},
      {K::kDuplicateId, "client\\weapongrp.txt", 1},
      {K::kEmptyValue, "client\\weapongrp.txt", 2},
      {K::kOddId, "client\\etcitemgrp.txt", 1},
      {K::kDuplicateId, "client\\etcitemgrp.txt", 2},
      {K::kFewFields, "Script\\Itemdata.txt", 3},
      {K::kNoBrackets, "Script\\Itemdata.txt", 4},
      {K::kDuplicateId, "Script\\Itemdata.txt", 5},
      {K::kNoKey, "client\\Itemname-e.txt", 2},
      {K::kValueAtLineEnd, "client\\Itemname-e.txt", 3},
      {K::kKeyInsideKey, "client\\Itemname-e.txt", 4},
      {K::kDuplicateId, "client\\Itemname-e.txt", 5},
      {K::kFewFields, "Script\\npcdata.txt", 1},
      {K::kNoBrackets, "Script\\npcdata.txt", 1},
      {K::kOddId, "Script\\npcdata.txt", 3},
      {K::kNoKey, "client\\npcgrp.txt", 2},
      {K::kNameNotBracketed, "client\\npcgrp.txt", 3},
      {K::kDuplicateId, "client\\npcgrp.txt", 4},
  };
  return warnings;
}

}  // namespace velkaro::testing
