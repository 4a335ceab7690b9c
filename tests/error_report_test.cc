// What an error that stopped a check tells the user to mend, on the disk of
// both systems.

#include "checks/error_report.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "checks/errors.h"
#include "tests/testing/fixture.h"

namespace velkaro {
namespace {

using testing::PathBelow;
using testing::TempFolder;

TEST(ErrorReportTest, NamesWhatIsMissing) {
  TempFolder dir;
  const std::string p = dir.path();
  dir.Write("data/SCRIPT/other.txt", "");
  dir.Write("data/Client", "a file where a folder should be");
  dir.MakeFolder("empty");
  struct Case {
    std::string folder;
    int code;
    std::string file;
    std::string missing;
  } cases[] = {
      {p + "/empty", 3, "client\\armorgrp.txt",
       "There is no folder client in " + p + "/empty."},
      {p + "/data", 2, "Script\\npcdata.txt",
       "There is no file npcdata.txt in " + PathBelow(p + "/data", "SCRIPT") + "."},
      {p + "/data", 3, "client\\npcgrp.txt",
       "client in " + p + "/data is not a folder."},
      {p + "/none", 3, "Script\\npcdata.txt", "There is no folder " + p + "/none."},
      // All there: a code that claims otherwise adds nothing.
      {p + "/data", 2, "Script\\other.txt", ""},
      // Other codes never look at the disk.
      {p + "/empty", 5, "client\\armorgrp.txt", ""},
  };
  for (const Case& c : cases) {
    auto env = NewDiskEnv(c.folder);
    ErrorDescription d = DescribeCheckError(*env, IoError(c.code, c.file));
    EXPECT_EQ(d.file, c.file);
    EXPECT_EQ(d.text, WithFullStop(IoErrorText(c.code)));
    EXPECT_EQ(d.missing, c.missing) << c.folder << " " << c.file;
  }
}

TEST(ErrorReportTest, OneLineAndOtherErrors) {
  TempFolder dir;
  auto env = NewDiskEnv(dir.path());
  ErrorDescription d = DescribeCheckError(*env, IoError(3, "client\\armorgrp.txt"));
  EXPECT_EQ(ErrorLine(d), "client\\armorgrp.txt: Invalid filename. There is no "
                          "folder client in " + dir.path() + ".");

  d = DescribeCheckError(*env, CheckError("More than 10000 records in x"));
  EXPECT_EQ(ErrorLine(d), "More than 10000 records in x.");
  EXPECT_EQ(d.file, "");
  EXPECT_EQ(d.missing, "");

  d = DescribeCheckError(*env, FileChangedError("Script\\npcdata.txt"));
  EXPECT_EQ(d.file, "Script\\npcdata.txt");
  EXPECT_EQ(ErrorLine(d),
            "Script\\npcdata.txt changed while it was read; check again.");

  d = DescribeCheckError(*env, std::bad_alloc());
  EXPECT_EQ(ErrorLine(d), "Not enough memory.");

  // Windows has words of its own for a code; elsewhere there are none.
#ifdef _WIN32
  EXPECT_NE(SystemErrorMessage(5), "");
  EXPECT_EQ(SystemErrorMessage(5).find('\n'), std::string::npos);
#else
  EXPECT_EQ(SystemErrorMessage(5), "");
#endif
}

}  // namespace
}  // namespace velkaro
