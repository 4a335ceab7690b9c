/*
 * Writes a benchmark data folder of item and NPC files under Script and client. The lines come
 * from one fixed-seed generator, so every run gets the same bytes. Ids and names are mismatched at
 * fixed strides so the checks have findings. LimitDataFolder builds the folder once in a fresh
 * temporary folder and removes it when the process exits.
 */
#include "bench/bench_data.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

namespace velkaro::bench {

namespace fs = std::filesystem;

namespace {

// Filler fields that bring a line to a length between 300 and 1,500 bytes,
// as real data lines with their many stats and icon names run.
std::string Filler(std::mt19937& rng, size_t have) {
  // rng() % 1201 is 0 to 1200, so the target is 300 to 1500 bytes.
  size_t target = 300 + rng() % 1201;
  std::string out;
  int field = 0;
  // Only whole fields are appended, so the last one can take the line past the target by up to one
  // field's length.
  while (have + out.size() + 1 < target) {
    out += "\tstat" + std::to_string(field++) + "=" +
           std::to_string(rng() % 100000) + ";{" +
           std::to_string(rng() % 1000) + "}";
  }
  return out;
}

void WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& l : lines) out << l << "\r\n";
  // Checked once, after all writes: the stream's failure state stays set, so a failed open or any
  // failed write shows up here.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteLimitData(const std::string& folder, int records) {
  fs::path root = folder;
  fs::create_directories(root / "Script");
  fs::create_directories(root / "client");
  // All three files draw from this one generator in turn, so changing the order of Filler calls
  // changes every later line.
  std::mt19937 rng(42);

  // Items: ids 100000 + i. Every 101st script item has no client name, every
  // 103rd client name no script item, every 89th script name differs.
  std::vector<std::string> groups[3], script, names;
  for (int i = 0; i < records; ++i) {
    std::string id = std::to_string(100000 + i);
    std::string sys = "item_sysname_" + std::to_string(i);
    std::string g = "item_begin\ttag=" + std::to_string(i % 7) +
                    "\tobject_id=" + id + "\tobject_name=[" + sys + "]";
    // With 10,000 records, ids below 4,000 go to armorgrp, ids below 7,000 to weapongrp, and the
    // rest to etcitemgrp.
    const int file = i < records * 2 / 5 ? 0 : i < records * 7 / 10 ? 1 : 2;
    groups[file].push_back(g + Filler(rng, g.size()) + "\titem_end");
    // Record 0 matches every stride (0 % 89, 0 % 101 and 0 % 103 are all zero), so it carries all
    // three mismatches at once.
    std::string script_sys = i % 89 == 0 ? sys + "_old" : sys;
    std::string s = "item_begin\tweapon\t" + (i % 101 == 0 ? id + "x" : id) +
                    "\t[" + script_sys + "]";
    script.push_back(s + Filler(rng, s.size()) + "\titem_end");
    std::string n = "item_name_begin\tid=" + (i % 103 == 0 ? id + "y" : id) +
                    "\tname=[Item " + std::to_string(i) + "]";
    names.push_back(n + Filler(rng, n.size()) + "\titem_name_end");
  }
  WriteLines(root / "client" / "armorgrp.txt", groups[0]);
  WriteLines(root / "client" / "weapongrp.txt", groups[1]);
  WriteLines(root / "client" / "etcitemgrp.txt", groups[2]);
  WriteLines(root / "Script" / "Itemdata.txt", script);
  WriteLines(root / "client" / "Itemname-e.txt", names);

  std::vector<std::string> npcdata, npcgrp;
  for (int i = 0; i < records; ++i) {
    std::string id = std::to_string(20000 + i);
    std::string sys = "npc_" + std::to_string(i);
    std::string s = "npc_begin\twarrior\t" + (i % 97 == 0 ? id + "x" : id) +
                    "\t[" + (i % 83 == 0 ? sys + "_b" : sys) + "]";
    npcdata.push_back(s + Filler(rng, s.size()) + "\tnpc_end");
    std::string c = "npcgrp_begin\tnpc_id=" + (i % 107 == 0 ? id + "y" : id) +
                    "\tnpc_name=[" + sys + "]";
    npcgrp.push_back(c + Filler(rng, c.size()) + "\tnpcgrp_end");
  }
  WriteLines(root / "Script" / "npcdata.txt", npcdata);
  WriteLines(root / "client" / "npcgrp.txt", npcgrp);
}

namespace {

std::string MakeFolder() {
  std::string pattern =
      (fs::temp_directory_path() / "velkaro-bench-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in the buffer itself, so pattern then holds the path of the folder
  // it made.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder");
  }
  WriteLimitData(pattern);
  return pattern;
}

}  // namespace

const std::string& LimitDataFolder() {
  // The string is allocated and never freed, so it can still be read when the exit handler calls
  // LimitDataFolder.
  static const std::string* folder = [] {
    auto* path = new std::string(MakeFolder());
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(LimitDataFolder(), ec);
    });
    return path;
  }();
  return *folder;
}

}  // namespace velkaro::bench
