/*
 * Each row of a table lays out a few files, and ResolveIncludePath must pick the expected one for
 * a given name, including file and list of directories. The search tries the name as written, then
 * the including file's directory, then the listed directories in order. The fixture makes the
 * scratch directory the working directory for the test and restores the old one afterwards.
 */
#include "source/include_search.h"

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace hd61700 {
namespace {

// Names as written are relative to the working directory, so each case runs
// inside the scratch directory.
class IncludeSearch : public ScratchDirectory {
 protected:
  void SetUp() override {
    // The old directory is saved before the change, since the working directory belongs to the
    // whole process and later tests would inherit it.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(Directory());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  // Files of one row would spoil the next: a leftover i1/c.asm would be found before the i2/c.asm
  // that the fourth row expects. The directory itself stays, because it is the working directory.
  void RemoveFiles() const {
    for (const auto& entry : std::filesystem::directory_iterator(Directory())) {
      std::filesystem::remove_all(entry.path());
    }
  }

  void CreateFiles(const std::vector<std::string>& names) const {
    for (const std::string& name : names) {
      // WriteFile gets names such as src/sub/f.asm, so the directories above the file are made
      // first.
      std::filesystem::create_directories(std::filesystem::path(PathOf(name)).parent_path());
      WriteFile(name, "\tNOP\n");
    }
  }

 private:
  std::filesystem::path previous_;
};

struct Case {
  const char* what;
  std::vector<std::string> files;
  const char* name;
  const char* includingFile;
  std::vector<std::string> directories;
  const char* expected;
};

const Case kCases[] = {
    {"the name as written comes first",
     {"a.asm", "src/a.asm", "i1/a.asm"},
     "a.asm",
     "src/p.asm",
     {"i1"},
     "a.asm"},
    {"then beside the including file",
     {"src/b.asm", "i1/b.asm"},
     "b.asm",
     "src/p.asm",
     {"i1"},
     "src/b.asm"},
    {"then the directories in order",
     {"i1/c.asm", "i2/c.asm"},
     "c.asm",
     "src/p.asm",
     {"i1", "i2"},
     "i1/c.asm"},
    {"a later directory when the earlier lacks the file",
     {"i2/c.asm"},
     "c.asm",
     "src/p.asm",
     {"i1", "i2"},
     "i2/c.asm"},
    {"a name with a directory part, beside the including file",
     {"src/sub/f.asm"},
     "sub/f.asm",
     "src/p.asm",
     {},
     "src/sub/f.asm"},
    {"an including file in the working directory adds no place",
     {"i1/e.asm"},
     "e.asm",
     "p.asm",
     {"i1"},
     "i1/e.asm"},
    {"a name found nowhere stays as written", {}, "d.asm", "src/p.asm", {"i1"}, "d.asm"},
};

TEST_F(IncludeSearch, LooksUpTheNameInOrder) {
  for (const Case& c : kCases) {
    RemoveFiles();
    CreateFiles(c.files);
    EXPECT_EQ(ResolveIncludePath(Disk(), c.name, c.includingFile, c.directories), c.expected)
        << c.what;
  }
}

}  // namespace
}  // namespace hd61700
