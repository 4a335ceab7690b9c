#include "tests/testing/fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>

#include "checks/errors.h"

namespace velkaro::testing {

namespace fs = std::filesystem;

fs::path PathFromUtf8(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const fs::path& path) {
  std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

namespace {
fs::path Resolve(const std::string& root, std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return PathFromUtf8(root) / PathFromUtf8(name);
}
}  // namespace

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
  if (!out) throw std::runtime_error("cannot write " + PathToUtf8(p));
}

void TempFolder::MakeFolder(const std::string& name) const {
  fs::create_directories(Resolve(path_, name));
}

void TempFolder::Remove(const std::string& name) const {
  fs::remove_all(Resolve(path_, name));
}

namespace {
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
    : base_(base), failing_file_(std::move(failing_file)),
      good_bytes_(good_bytes), code_(code) {}

std::unique_ptr<SequentialFile> FailingReadEnv::OpenForRead(
    const std::string& name) {
  auto file = base_.OpenForRead(name);
  if (name != failing_file_) return file;
  return std::make_unique<FailingFile>(std::move(file), name, good_bytes_,
                                       code_);
}

std::string ReadAll(Env& env, const std::string& name) {
  auto file = env.OpenForRead(name);
  std::string out;
  char buf[64];
  while (size_t n = file->Read(buf, sizeof buf)) out.append(buf, n);
  file->Close();
  return out;
}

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

std::string JoinLines(const std::vector<std::string>& lines,
                      const std::string& line_end) {
  std::string out;
  for (const std::string& line : lines) out += line + line_end;
  return out;
}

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

}  // namespace velkaro::testing
