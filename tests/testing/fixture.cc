/*
 * Test helpers: temporary data folders, Env wrappers that make reads fail on cue, sample check
 * data and links that lead out of the data folder, and encoders for non-UTF-8 test text.
 * TempFolder writes each file dated a minute back and removes everything, even unreadable folders,
 * when destroyed. FailingReadEnv lets one named file yield a set number of bytes and then throw.
 * FaultEnv numbers every open, read and close across all files and throws at the chosen one, while
 * its files return short reads of 1 to 7 bytes. RunInChild runs a body in a forked process under a
 * time limit.
 */
#include "tests/testing/fixture.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>

#include "checks/errors.h"

namespace velkaro::testing {

namespace fs = std::filesystem;

// Going through u8string makes the bytes count as UTF-8 rather than the local narrow encoding,
// which on Windows would mangle non-ASCII names.
fs::path PathFromUtf8(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const fs::path& path) {
  std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

namespace {
// Backslashes become slashes so names in the client's style, such as "client\\npcgrp.txt", resolve
// under root on POSIX too.
fs::path Resolve(const std::string& root, std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return PathFromUtf8(root) / PathFromUtf8(name);
}
}  // namespace

// create_directory returns false for a name that already exists, so a name taken by another run is
// skipped; after 100 taken names it gives up.
TempFolder::TempFolder() {
  fs::path base = fs::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = base / ("velkaro-" + std::to_string(random() % 1000000000));
    if (fs::create_directory(candidate)) {
      path_ = PathToUtf8(candidate);
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

// The error_code overloads keep the destructor from throwing. Each entry gets owner permissions
// before increment descends into it, so a folder a test made unlistable can be entered and emptied
// by remove_all.
TempFolder::~TempFolder() {
  std::error_code ec;
  // Folders a test made unreadable must become removable again.
  for (auto it = fs::recursive_directory_iterator(
           PathFromUtf8(path_), fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(PathFromUtf8(path_), ec);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  fs::path p = Resolve(path_, name);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + PathToUtf8(p));
  // Dated a minute back, as data saved earlier: a check takes a file
  // written a moment ago for one still being written and waits for it.
  fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(1));
}

void TempFolder::MakeFolder(const std::string& name) const {
  fs::create_directories(Resolve(path_, name));
}

void TempFolder::Remove(const std::string& name) const {
  fs::remove_all(Resolve(path_, name));
}

namespace {
// Passes through at most good_bytes, then throws on every further Read. With good_bytes 10 and
// reads of 8: 8 bytes, then min(8, 2) = 2, then IoError(code, name).
class FailingFile final : public SequentialFile {
 public:
  FailingFile(std::unique_ptr<SequentialFile> base, std::string name,
              size_t good_bytes, int code)
      : base_(std::move(base)), name_(std::move(name)),
        left_(good_bytes), code_(code) {}
  size_t Read(char* buf, size_t n) override {
    if (left_ == 0) throw IoError(code_, name_);
    size_t got = base_->Read(buf, std::min(n, left_));
    left_ -= got;
    return got;
  }
  uint64_t Size() const override { return base_->Size(); }
  void Close() override { base_->Close(); }

 private:
  std::unique_ptr<SequentialFile> base_;
  std::string name_;
  size_t left_;
  int code_;
};
}  // namespace

FailingReadEnv::FailingReadEnv(Env& base, std::string failing_file,
                               size_t good_bytes, int code)
    : EnvWrapper(base), base_(base), failing_file_(std::move(failing_file)),
      good_bytes_(good_bytes), code_(code) {}

// Only an exact string match with failing_file_ is wrapped, so the name must be spelled as the
// check spells it; open errors from base pass through unchanged.
std::unique_ptr<SequentialFile> FailingReadEnv::OpenForRead(
    const std::string& name) {
  auto file = base_.OpenForRead(name);
  if (name != failing_file_) return file;
  return std::make_unique<FailingFile>(std::move(file), name, good_bytes_,
                                       code_);
}

// The gcount test keeps the last partial block, where read fails at end of file but has still
// copied bytes; a file that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  std::string bytes;
  for (char block[65536]; in.read(block, sizeof block) || in.gcount() > 0;) {
    bytes.append(block, static_cast<size_t>(in.gcount()));
  }
  return bytes;
}

std::string ReadAll(Env& env, const std::string& name) {
  auto file = env.OpenForRead(name);
  std::string out;
  char buf[64];
  while (size_t n = file->Read(buf, sizeof buf)) out.append(buf, n);
  file->Close();
  return out;
}

// Only the open is tried; a file that opens is dropped at once and 0 returned. The message must
// equal IoErrorText of the code.
int OpenErrorCode(Env& env, const std::string& name) {
  try {
    env.OpenForRead(name);
  } catch (const IoError& e) {
    EXPECT_EQ(e.file(), name);
    EXPECT_EQ(e.what(), IoErrorText(e.code()));
    return e.code();
  }
  return 0;
}

namespace {
// Each Read and Close is one operation in the FaultEnv count; OpenForRead is one more.
class FaultFile final : public SequentialFile {
 public:
  FaultFile(std::unique_ptr<SequentialFile> base, std::string name,
            FaultEnv& env)
      : base_(std::move(base)), name_(std::move(name)), env_(env) {}
  size_t Read(char* buf, size_t n) override {
    env_.Count(name_);
    // chunk_ runs 1, 2, ..., 7, 1, ..., so callers meet short reads of varying size.
    chunk_ = chunk_ % 7 + 1;
    return base_->Read(buf, std::min<size_t>(n, chunk_));
  }
  uint64_t Size() const override { return base_->Size(); }
  void Close() override {
    env_.Count(name_);
    base_->Close();
  }

 private:
  std::unique_ptr<SequentialFile> base_;
  std::string name_;
  FaultEnv& env_;
  size_t chunk_ = 0;
};
}  // namespace

FaultEnv::FaultEnv(Env& base, long fail_at)
    : EnvWrapper(base), base_(base), fail_at_(fail_at) {}

// Operations are numbered from 1 across all files; only the one equal to fail_at_ throws, since
// the count then moves past it.
void FaultEnv::Count(const std::string& file) {
  if (++operations_ == fail_at_) {
    failed_file_ = file;
    throw IoError(CodeOf(operations_), file);
  }
}

// Counted before the base open, so fail_at 1 fails the first open without touching the base Env.
std::unique_ptr<SequentialFile> FaultEnv::OpenForRead(const std::string& name) {
  Count(name);
  return std::make_unique<FaultFile>(base_.OpenForRead(name), name, *this);
}

#ifndef _WIN32
int RunInChild(const std::function<int()>& body, unsigned seconds) {
  // Flushing first keeps stdio buffers from being written by both processes.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot start a child process");
  if (child == 0) {
    // A body that hangs is ended by SIGALRM after `seconds`; an exception leaves 255 as the exit
    // code.
    alarm(seconds);
    int result = 255;
    try {
      result = body();
    } catch (...) {
    }
    // _exit skips atexit handlers and static destructors, which belong to the parent's state.
    _exit(result);
  }
  int status = 0;
  // waitpid is retried when a signal interrupts it.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for the child");
  }
  // A child killed by a signal, as by the alarm, gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

void WriteSixListsFolder(const TempFolder& folder) {
  folder.Write("client\\armorgrp.txt",
               "armor_begin\tobject_id=2\tobject_name=[shield]\tarmor_end\n");
  folder.Write("client\\weapongrp.txt",
               "weapon_begin\tobject_id=1\tobject_name=[blade]\tweapon_end\n");
  folder.Write("client\\etcitemgrp.txt",
               "etc_begin\tobject_id=4\tobject_name=[potion]\tetc_end\n");
  // Item 3's name is Cyrillic, stored as Windows-1251 bytes.
  folder.Write("Script\\Itemdata.txt",
               "item_begin\tweapon\t1\t[sword]\titem_end\n"
               "item_begin\tarmor\t2\t[shield]\titem_end\n" +
                   Cp1251("item_begin\tarmor\t3\t[шлем]\titem_end\n"));
  folder.Write("client\\Itemname-e.txt",
               "id=1\tname=[Sword]\n"
               "id=2\tname=[Shield]\n"
               "id=4\tname=[Potion]\n");
  folder.Write("Script\\npcdata.txt",
               "npc_begin\twarrior\t1001\t[goblin]\tnpc_end\n"
               "npc_begin\tmage\t1002\t[orc_shaman]\tnpc_end\n");
  folder.Write("client\\npcgrp.txt",
               "npcgrp_begin\tnpc_id=1001\tnpc_name=[goblin]\tnpcgrp_end\n"
               "npcgrp_begin\tnpc_id=1003\tnpc_name=[troll]\tnpcgrp_end\n");
}

const char kSkillCheckToml[] =
    "[[check]]\n"
    "name = \"skills\"\n"
    "title = \"the skill check\"\n"
    "word = \"Skill\"\n"
    "[check.script]\n"
    "file = \"Script/skilldata.txt\"\n"
    "lines = \"skill_begin\"\n"
    "id = \"field 3\"\n"
    "name = \"brackets\"\n"
    "[check.client_ids]\n"
    "files = [\"client/skillname-e.txt\"]\n"
    "id = \"key skill_id=\"\n"
    "[check.client_names]\n"
    "files = [\"client/skillgrp.txt\"]\n"
    "id = \"key skill_id=\"\n"
    "name = \"key skill_name= without ends\"\n";

// The script file opens with a comment line; id 12 is script-only, 13 client-only, and one
// skillgrp record has an empty skill_id.
void WriteSkillCheck(const TempFolder& folder) {
  folder.Write("velkaro.toml", kSkillCheckToml);
  folder.Write("Script\\skilldata.txt",
               "// skills\n"
               "skill_begin\tactive\t11\t[strike]\tskill_end\n"
               "skill_begin\tactive\t12\t[bash]\tskill_end\n");
  folder.Write("client\\skillname-e.txt",
               "skillname_begin\tskill_id=11\tname=[Strike]\n"
               "skillname_begin\tskill_id=13\tname=[Skin]\n");
  folder.Write("client\\skillgrp.txt",
               "skillgrp_begin\tskill_id=11\tskill_name=[hit]\n"
               "skillgrp_begin\tskill_id=\tskill_name=[none]\n");
}

LinksOut::LinksOut(const TempFolder& data, const std::string& secret) {
  outside_.Write("secret.txt", secret);
  outside_.Write("folder/skillgrp.txt", secret);
  const fs::path inside = PathFromUtf8(data.path());
  std::error_code no_links;
  // Where links cannot be made, as without the privilege on Windows, the constructor returns with
  // made_ false and no paths.
  fs::create_symlink(this->secret(), inside / "client" / "link.txt", no_links);
  if (no_links) return;
  fs::create_directory_symlink(PathFromUtf8(outside_.path()) / "folder",
                               inside / "client" / "out");
  paths_ = {"client/link.txt", "client/out/skillgrp.txt"};
#ifndef _WIN32
  const auto fail = [](const char* what) {
    throw std::runtime_error(std::string("cannot make the long path: ") + what);
  };
  int at = open(data.path().c_str(), O_PATH | O_DIRECTORY);
  if (at < 0) fail("open");
  std::string deep;
  // Eighteen folders of 250-byte names make a path of over 4500 bytes, reachable only step by step
  // through openat on each folder's descriptor.
  for (int i = 0; i < 18; ++i) {
    const std::string part(250, static_cast<char>('a' + i));
    const bool folder_made = mkdirat(at, part.c_str(), 0755) == 0;
    // The previous descriptor is closed whether or not the next folder was made, so none is left
    // open when fail throws.
    const int next = folder_made ? openat(at, part.c_str(), O_PATH | O_DIRECTORY) : -1;
    close(at);
    if (next < 0) fail("mkdirat");
    at = next;
    deep += part + "/";
  }
  std::string up;
  for (int i = 0; i < 40; ++i) up += "../";
  const bool linked =
      symlinkat((up + this->secret().string().substr(1)).c_str(), at, "link.txt") == 0;
  close(at);
  if (!linked) fail("symlinkat");
  paths_.push_back(deep + "link.txt");
#endif
  made_ = true;
}

fs::path LinksOut::secret() const { return PathFromUtf8(outside_.path()) / "secret.txt"; }

// Only the first occurrence is replaced; a missing `from` throws, so an intended edit cannot
// silently not happen.
std::string Replaced(std::string text, const std::string& from,
                     const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) throw std::out_of_range("no \"" + from + "\" in the text");
  return text.replace(at, from.size(), to);
}

std::string JoinLines(const std::vector<std::string>& lines,
                      const std::string& line_end) {
  std::string out;
  for (const std::string& line : lines) out += line + line_end;
  return out;
}

// Only ASCII, U+0410..U+044F, Ё and ё map; anything else throws.
std::string Cp1251(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // Two-byte sequences only: the Cyrillic block U+0410..U+044F and Ё/ё.
    unsigned cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
    if (cp >= 0x410 && cp <= 0x44F) {
      // The block maps in order onto 0xC0..0xFF: "ш" is bytes D1 88, cp (0x11 << 6) | 0x08 =
      // 0x448, giving 0x448 - 0x410 + 0xC0 = 0xF8.
      out += static_cast<char>(cp - 0x410 + 0xC0);
    } else if (cp == 0x401) {
      out += '\xA8';
    } else if (cp == 0x451) {
      out += '\xB8';
    } else {
      throw std::invalid_argument("no Windows-1251 byte for this text");
    }
  }
  return out;
}

// Starts with a byte order mark in the chosen order, then decodes one- to four-byte UTF-8; at()
// throws on a sequence cut short at the end.
std::string Utf16(const std::string& utf8, bool little_endian) {
  std::string out;
  auto unit = [&](unsigned u) {
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += little_endian ? lo : hi;
    out += little_endian ? hi : lo;
  };
  unit(0xFEFF);
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    // The mask leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      cp = cp << 6 | (static_cast<unsigned char>(utf8.at(i + k)) & 0x3F);
    }
    i += 1 + extra;
    // Code points above U+FFFF become surrogate pairs: U+1F600 minus 0x10000 is 0xF600, giving
    // 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

}  // namespace velkaro::testing
