#include "common/text_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hd61700 {
namespace {

namespace fs = std::filesystem;

// Each test works in a fresh folder, so that a temporary file left behind
// shows up in Entries().
class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              (std::string("text_file_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Every entry of the folder, links included, in name order.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

using Names = std::vector<std::string>;

TEST_F(TextFileTest, LineFeedsBecomeCarriageReturnLineFeed) {
  TextFile file;
  ASSERT_TRUE(file.Create(Path("out.bas")));
  file.Write("A\nBC");
  file.Write("\n\nD");
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Read("out.bas"), "A\r\nBC\r\n\r\nD");
}

// Until the file is closed, the earlier file stays as it was; closing puts
// the new one in its place with the earlier file's permissions.
TEST_F(TextFileTest, TargetIsReplacedOnlyWhenComplete) {
  Put("out.bas", "old");
  fs::permissions(Path("out.bas"), fs::perms::owner_read | fs::perms::owner_write);
  TextFile file;
  ASSERT_TRUE(file.Create(Path("out.bas")));
  file.Write(std::string(100000, 'x'));
  ASSERT_TRUE(file.Flush());
  EXPECT_EQ(Read("out.bas"), "old");
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Read("out.bas"), std::string(100000, 'x'));
  EXPECT_EQ(fs::status(Path("out.bas")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Entries(), Names{"out.bas"});
}

TEST_F(TextFileTest, AbandonedFileLeavesTheTargetAndNoTemporaryFile) {
  Put("out.bas", "old");
  {
    TextFile file;
    ASSERT_TRUE(file.Create(Path("out.bas")));
    file.Write("new\n");
    ASSERT_TRUE(file.Flush());
  }
  EXPECT_EQ(Read("out.bas"), "old");
  EXPECT_EQ(Entries(), Names{"out.bas"});
}

// A file written in place keeps what reached it when abandoned: the listing
// of a failed run.
TEST_F(TextFileTest, InPlaceFileKeepsWhatWasWritten) {
  Put("out.lst", "old");
  {
    TextFile file;
    ASSERT_TRUE(file.Create(Path("out.lst"), WriteMode::InPlace));
    file.Write("line\n");
  }
  EXPECT_EQ(Read("out.lst"), "line\r\n");
}

TEST_F(TextFileTest, TemporaryNameInUseIsLeftAlone) {
  Put("out.bas.tmp", "someone else's");
  TextFile file;
  ASSERT_TRUE(file.Create(Path("out.bas")));
  file.Write("new");
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Read("out.bas"), "new");
  EXPECT_EQ(Read("out.bas.tmp"), "someone else's");
  EXPECT_EQ(Entries(), (Names{"out.bas", "out.bas.tmp"}));
}

// The file a link names is replaced; the link itself stays a link.
TEST_F(TextFileTest, LinkedTargetKeepsItsLink) {
  fs::create_directory(folder_ / "real");
  Put("real/out.bas", "old");
  fs::create_symlink(folder_ / "real" / "out.bas", folder_ / "out.bas");
  TextFile file;
  ASSERT_TRUE(file.Create(Path("out.bas")));
  file.Write("new");
  EXPECT_TRUE(file.Close());
  EXPECT_TRUE(fs::is_symlink(folder_ / "out.bas"));
  EXPECT_EQ(Read("real/out.bas"), "new");
  EXPECT_EQ(Entries(), (Names{"out.bas", "real"}));
}

// A link whose file does not exist yet is written through too, relative to
// the link's folder; the link stays.
TEST_F(TextFileTest, DanglingLinkIsWrittenThrough) {
  fs::create_directory(folder_ / "real");
  fs::create_symlink(fs::path("real") / "new.bas", folder_ / "out.bas");
  TextFile file;
  ASSERT_TRUE(file.Create(Path("out.bas")));
  file.Write("new");
  EXPECT_TRUE(file.Close());
  EXPECT_TRUE(fs::is_symlink(folder_ / "out.bas"));
  EXPECT_EQ(Read("real/new.bas"), "new");
  EXPECT_EQ(Entries(), (Names{"out.bas", "real"}));
}

// The temporary name does not grow with the target's: a target name as long
// as a folder entry may be still gets its file.
TEST_F(TextFileTest, LongestTargetNameIsWritten) {
  const std::string name = std::string(251, 'n') + ".bas";
  TextFile file;
  ASSERT_TRUE(file.Create(Path(name)));
  file.Write("new");
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Read(name), "new");
  EXPECT_EQ(Entries(), (Names{name}));
}

// A device cannot be replaced, so it is written directly, and every failed
// write shows in Flush and Close.
TEST_F(TextFileTest, FullDeviceFailsFlushAndClose) {
  fs::create_symlink("/dev/full", folder_ / "out.bas");
  const struct {
    const char* name;
    WriteMode mode;
  } cases[] = {{"replaced", WriteMode::ReplaceWhenComplete}, {"in place", WriteMode::InPlace}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile file;
    ASSERT_TRUE(file.Create(Path("out.bas"), c.mode));
    file.Write("DATA\n");
    EXPECT_FALSE(file.Flush());
    file.Write("more\n");
    EXPECT_FALSE(file.Close());
    EXPECT_TRUE(fs::is_symlink(folder_ / "out.bas"));
    EXPECT_EQ(Entries(), Names{"out.bas"});
  }
}

// A disk that fills up while the temporary file is written, made with a file
// size limit: the earlier file survives and the temporary file goes.
TEST_F(TextFileTest, WriteFailureKeepsTheEarlierFile) {
  Put("out.bas", "old");
  TextFile file;
  ASSERT_TRUE(file.Create(Path("out.bas")));
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  file.Write(std::string(200000, 'x'));
  const bool closed = file.Close();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(closed);
  EXPECT_EQ(Read("out.bas"), "old");
  EXPECT_EQ(Entries(), Names{"out.bas"});
}

TEST_F(TextFileTest, RewindOverwritesTheFirstLine) {
  TextFile file;
  ASSERT_TRUE(file.Create(Path("out.roc")));
  file.Write("DW &H0000\nDW &H0010\n");
  ASSERT_TRUE(file.Rewind());
  file.Write("DW &H0004\n");
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Read("out.roc"), "DW &H0004\r\nDW &H0010\r\n");
}

TEST_F(TextFileTest, TargetsThatCannotBeWrittenFailCreate) {
  Put("locked.bas", "old");
  fs::permissions(Path("locked.bas"), fs::perms::owner_read | fs::perms::group_read);
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing folder", Path("missing/out.bas")},
      {"folder", folder_.string()},
      {"file nobody may write", Path("locked.bas")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile file;
    EXPECT_FALSE(file.Create(c.path));
    EXPECT_FALSE(file.IsOpen());
  }
  EXPECT_EQ(Read("locked.bas"), "old");
  EXPECT_EQ(Entries(), Names{"locked.bas"});
}

}  // namespace
}  // namespace hd61700
