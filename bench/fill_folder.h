// A data folder whose six lists each get `per_list` lines, for the windows'
// fill benchmarks: script and client share no item or NPC id, and no group
// file knows an item, so every record lands in a list. Lines are of the
// shape and length of real data.
#ifndef VELKARO_BENCH_FILL_FOLDER_H_
#define VELKARO_BENCH_FILL_FOLDER_H_

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace velkaro::bench {

inline void WriteFillFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline void WriteFillFolder(const std::filesystem::path& root, int per_list) {
  namespace fs = std::filesystem;
  fs::create_directories(root / "Script");
  fs::create_directories(root / "client");
  const std::string tail = "\tprice=1000\tweight=120\ticon=[icon.sword_i00]";
  std::string items, names, npcs, npcgrp;
  for (int i = 0; i < per_list; ++i) {
    const std::string id = std::to_string(100000 + i);
    items += "item_begin\tweapon\t" + id + "\t[long_sword_" + id + "]" + tail + "\titem_end\r\n";
    names += "item_name_begin\tid=" + std::to_string(500000 + i) + "\tname=[Long Sword]" + tail +
             "\titem_name_end\r\n";
    npcs += "npc_begin\twarrior\t" + std::to_string(1000000 + i) + "\t[orc_fighter_" + id +
            "]\tlevel=20\tacquire_exp_rate=1.5\tnpc_end\r\n";
    npcgrp += "npcgrp_begin\tnpc_id=" + std::to_string(2000000 + i) + "\tnpc_name=[orc_" + id +
              "]\tdiff=0\tnpcgrp_end\r\n";
  }
  WriteFillFile(root / "Script" / "Itemdata.txt", items);
  WriteFillFile(root / "client" / "Itemname-e.txt", names);
  WriteFillFile(root / "Script" / "npcdata.txt", npcs);
  WriteFillFile(root / "client" / "npcgrp.txt", npcgrp);
  for (const char* group : {"armorgrp.txt", "weapongrp.txt", "etcitemgrp.txt"}) {
    WriteFillFile(root / "client" / group, "");
  }
}

}  // namespace velkaro::bench

#endif  // VELKARO_BENCH_FILL_FOLDER_H_
