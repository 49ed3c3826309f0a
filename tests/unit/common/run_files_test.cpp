/*
 * Checks that the files of one run are kept apart. SameFile decides whether two paths lead to one
 * file; RunFiles collects what is read and written, each with a role, and FindOverlap reports an
 * output that is also an input or another output. FindWritten and ReadRefusal serve the other
 * direction, an input that turns up once outputs are recorded.
 */
#include "common/run_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_support.h"

namespace hd61700 {
namespace {

namespace fs = std::filesystem;

class RunFilesTest : public ScratchDirectory {};

// Existing files compare by identity, names that do not exist yet by the
// path they lead to, links followed in both.
TEST_F(RunFilesTest, SameFileByIdentityOrResolvedPath) {
  const std::string real = WriteFile("real.bas", "x");
  // The same content as real.bas, so equal bytes alone must not make two files the same.
  WriteFile("other.bas", "x");
  fs::create_directory(PathOf("sub"));
  fs::create_symlink(real, PathOf("link.bas"));
  // The target is relative to the link's folder and is never created, so only the resolved path
  // can match.
  fs::create_symlink("gone.bas", PathOf("dangling.bas"));
  // A hard link has no target to follow; only the file's identity shows the match.
  fs::create_hard_link(real, PathOf("hard.bas"));
  const struct {
    std::string a;
    std::string b;
    bool same;
  } cases[] = {
      {"real.bas", "real.bas", true},      {"real.bas", "sub/../real.bas", true},
      {"real.bas", "link.bas", true},      {"real.bas", "hard.bas", true},
      {"real.bas", "other.bas", false},    {"new.lst", "new.lst", true},
      {"new.lst", "sub/../new.lst", true}, {"new.lst", "new.bas", false},
      {"dangling.bas", "gone.bas", true},  {"dangling.bas", "real.bas", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " and " + c.b);
    EXPECT_EQ(SameFile(PathOf(c.a), PathOf(c.b)), c.same);
  }
}

TEST_F(RunFilesTest, AnOutputMayBeNeitherAnInputNorAnotherOutput) {
  const std::string source = WriteFile("p.asm", "x");
  RunFiles files;
  files.Reads(source, "source");
  files.Writes(PathOf("p.lst"), "listing");
  files.Writes(PathOf("p.bas"), "loader file");
  EXPECT_FALSE(files.FindOverlap());

  // Each overlap is added to a copy, so the second check does not meet the first one's.
  RunFiles onSource = files;
  onSource.Writes(source, "dependency file");
  const std::optional<FileOverlap> onTheSource = onSource.FindOverlap();
  ASSERT_TRUE(onTheSource);
  EXPECT_TRUE(onTheSource->otherIsInput);
  EXPECT_EQ(onTheSource->Message(),
            "cannot write the dependency file " + source + ": it is the source " + source + " too");

  RunFiles onOutput = files;
  // The path is now written twice. The message blames the later role, "raw image", and names the
  // earlier one, "listing", as the other.
  onOutput.Writes(PathOf("p.lst"), "raw image");
  const std::optional<FileOverlap> onTheListing = onOutput.FindOverlap();
  ASSERT_TRUE(onTheListing);
  EXPECT_FALSE(onTheListing->otherIsInput);
  EXPECT_EQ(onTheListing->Message(), "cannot write the raw image " + PathOf("p.lst") +
                                         ": it is the listing " + PathOf("p.lst") + " too");
}

TEST_F(RunFilesTest, AnInputMetLaterIsFoundAmongTheOutputs) {
  RunFiles files;
  files.Writes(PathOf("p.lst"), "listing");
  files.Writes(PathOf("p.bin"), "raw image");
  // Neither output exists on disk here, so "./p.bin" is matched by the path it leads to.
  const RunFile* written = FindWritten(files.Outputs(), PathOf("./p.bin"));
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->role, "raw image");
  EXPECT_EQ(FindWritten(files.Outputs(), PathOf("p.asm")), nullptr);
  // Both paths appear as they were given: the input as the bare "p.bin", the output with its
  // folder.
  EXPECT_EQ(ReadRefusal({"p.bin", "binary include file"}, *written),
            "cannot read the binary include file p.bin: the run writes it as the raw image " +
                PathOf("p.bin"));
}

}  // namespace
}  // namespace hd61700
