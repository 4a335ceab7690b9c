/*
 * ProbeEnv's file and the check that a wrapping Env passes every query to its base: the file
 * returns "of " plus its name, two bytes a read, and ExpectAnswersAsBase compares each answer of
 * the wrapper with the probe's own.
 */
#include "tests/testing/probe_env.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velkaro::testing {

namespace {

class ProbeFile final : public SequentialFile {
 public:
  explicit ProbeFile(std::string bytes) : bytes_(std::move(bytes)) {}
  size_t Read(char* buf, size_t n) override {
    // At most two bytes a read, so a wrapper must keep reading: "of client\probe.txt" (19 bytes)
    // takes ten reads, and the eleventh returns 0 at the end.
    const size_t got = bytes_.copy(buf, std::min<size_t>(n, 2), at_);
    at_ += got;
    return got;
  }
  uint64_t Size() const override { return bytes_.size(); }
  void Close() override {}

 private:
  std::string bytes_;
  size_t at_ = 0;
};

}  // namespace

std::unique_ptr<SequentialFile> ProbeEnv::OpenForRead(const std::string& name) {
  return std::make_unique<ProbeFile>("of " + name);
}

void ExpectAnswersAsBase(Env& wrapper, ProbeEnv& probe) {
  const std::string name = "client\\probe.txt";
  std::unique_ptr<SequentialFile> file = wrapper.OpenForRead(name);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Size(), probe.OpenForRead(name)->Size());
  std::string bytes;
  char buf[16];
  for (size_t n; (n = file->Read(buf, sizeof buf)) > 0;) bytes.append(buf, n);
  file->Close();
  EXPECT_EQ(bytes, "of " + name);
  EXPECT_EQ(wrapper.DiskPath(name), probe.DiskPath(name));
  const std::optional<MissingPart> part = wrapper.FindMissingPart(name);
  ASSERT_TRUE(part.has_value());
  EXPECT_EQ(part->part, name);
  EXPECT_EQ(part->folder, "probe");
  EXPECT_TRUE(part->is_folder && part->not_a_folder);
  EXPECT_EQ(wrapper.StampOf(name), probe.StampOf(name));
  EXPECT_EQ(wrapper.Now(), ProbeEnv::kNow);
  // Taken before the wait, so only the wrapper's 1234 counts, whatever earlier calls slept.
  const int64_t slept = probe.slept;
  wrapper.SleepFor(1234);
  EXPECT_EQ(probe.slept - slept, 1234);
}

}  // namespace velkaro::testing
