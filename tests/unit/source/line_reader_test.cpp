/*
 * SourceReader splits a file into lines, and these tests compare the result and text of each read
 * with a list. OpenWith writes the bytes to a scratch file and opens it, Fetch makes one read, and
 * Expect runs both through a whole list. The end of the file is a result of its own that can still
 * carry text: a last line without a line end arrives together with it, and later reads give an
 * empty text.
 */
#include "source/line_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/source_files.h"
#include "test_support.h"

namespace hd61700 {
namespace {

using Read = std::pair<SourceReader::Result, std::string>;

// A file's bytes and the results of the reads that follow its opening.
struct FileCase {
  const char* name;
  std::string bytes;
  // The list may stop before the file does; what would follow is then not checked.
  std::vector<Read> reads;
};

class LineReader : public ScratchDirectory {
 protected:
  void TearDown() override { reader_.Close(); }

  // Writes `bytes` to a file of the scratch directory and opens it.
  void OpenWith(const std::string& bytes) {
    // Each case reuses the name source.asm, so the reader lets go of the previous file before it
    // is written anew.
    reader_.Close();
    ASSERT_TRUE(reader_.Open(Disk().OpenRegular(WriteFile("source.asm", bytes))));
  }

  Read Fetch() {
    const SourceReader::Line line = reader_.FetchLine();
    // The text is copied into a string of its own, so the result does not depend on what the
    // reader does at the next read.
    return {line.result, std::string(line.text)};
  }

  // Opens `bytes` and checks every read in turn.
  void Expect(const std::string& bytes, const std::vector<Read>& reads) {
    OpenWith(bytes);
    for (size_t i = 0; i < reads.size(); ++i) {
      SCOPED_TRACE("read " + std::to_string(i));
      const Read actual = Fetch();
      EXPECT_EQ(actual.first, reads[i].first);
      // For a line that is too long or holds a NUL byte just the result counts, so the tables
      // leave the text empty there. At the end of the file the text is compared, since it may be
      // the last line.
      const bool textUsed =
          reads[i].first != SourceReader::LineTooLong && reads[i].first != SourceReader::NulByte;
      if (textUsed) {
        EXPECT_EQ(actual.second, reads[i].second);
      }
    }
  }

  SourceReader reader_;
};

constexpr SourceReader::Result kLine = SourceReader::LineRead;
constexpr SourceReader::Result kEnd = SourceReader::EndOfFile;
constexpr SourceReader::Result kTooLong = SourceReader::LineTooLong;
constexpr SourceReader::Result kNul = SourceReader::NulByte;

TEST_F(LineReader, LinesAndTheirEnds) {
  // A file ending in a line end gives one more read, the end with no text, while \"X\\nlast\"
  // gives its end together with \"last\". Ctrl-Z ends the file in the same way and hides whatever
  // follows. Some literals are split after \\x1A because a hexadecimal escape takes in every
  // hexadecimal digit after it, and the B or C of the next text is one.
  const FileCase cases[] = {
      {"empty file", "", {{kEnd, ""}, {kEnd, ""}}},
      {"LF lines", "A\nBC\n", {{kLine, "A"}, {kLine, "BC"}, {kEnd, ""}}},
      {"empty lines", "\n\r\n", {{kLine, ""}, {kLine, ""}, {kEnd, ""}}},
      {"CR LF lines", "A\r\nB\r\n", {{kLine, "A"}, {kLine, "B"}, {kEnd, ""}}},
      {"CR-only lines", "A\rBC\r", {{kLine, "A"}, {kLine, "BC"}, {kEnd, ""}}},
      {"CR alone ends a line wherever it is",
       "\rA\rB\r\r\nC\r",
       {{kLine, ""}, {kLine, "A"}, {kLine, "B"}, {kLine, ""}, {kLine, "C"}, {kEnd, ""}}},
      {"CR, LF and CR LF ends mixed",
       "A\rB\nC\r\nD",
       {{kLine, "A"}, {kLine, "B"}, {kLine, "C"}, {kEnd, "D"}}},
      {"CR before Ctrl-Z",
       "A\r\x1A"
       "B\r",
       {{kLine, "A"}, {kEnd, ""}, {kEnd, ""}}},
      {"last line without LF", "X\nlast", {{kLine, "X"}, {kEnd, "last"}, {kEnd, ""}}},
      {"Ctrl-Z ends the file",
       "A\nB\x1A"
       "C\nD\n",
       {{kLine, "A"}, {kEnd, "B"}, {kEnd, ""}, {kEnd, ""}}},
      {"Ctrl-Z at a line start", "A\n\x1A\nB\n", {{kLine, "A"}, {kEnd, ""}, {kEnd, ""}}},
      {"other control bytes are kept", "\t\x01\x7F\xFF\n", {{kLine, "\t\x01\x7F\xFF"}, {kEnd, ""}}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    Expect(c.bytes, c.reads);
  }
}

TEST_F(LineReader, EveryByteCountsTowardTheLimit) {
  const std::string s254(254, 'a');
  const std::string s255(255, 'b');
  const std::string s256(256, 'c');
  const std::string s300(300, 'd');
  // A line may have 255 bytes before its LF or lone CR, and the CR of a CR LF pair counts as one
  // of them: 254 + CR LF fits, 255 + CR LF does not. A read that fails has consumed 256 bytes, so
  // of 300 the next read returns the remaining 300 - 256 = 44 as a line.
  const FileCase cases[] = {
      {"255 + LF", s255 + "\nX\n", {{kLine, s255}, {kLine, "X"}}},
      {"254 + CR LF", s254 + "\r\nX\n", {{kLine, s254}, {kLine, "X"}}},
      {"255 + CR LF", s255 + "\r\n", {{kTooLong, {}}}},
      {"256 + LF", s256 + "\n", {{kTooLong, {}}}},
      {"256 at the end of the file", s256, {{kTooLong, {}}}},
      {"255 at the end of the file", s255, {{kEnd, s255}}},
      {"255 + CR alone", s255 + "\rX\r", {{kLine, s255}, {kLine, "X"}}},
      {"256 + CR alone", s256 + "\r", {{kTooLong, {}}}},
      {"the rest of the line stays unread",
       s300 + "\nX\n",
       {{kTooLong, {}}, {kLine, std::string(44, 'd')}, {kLine, "X"}, {kEnd, ""}}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    Expect(c.bytes, c.reads);
  }
}

// Lines of every length from 0 to 255 with every kind of line end, in a file
// several blocks long, so that lines and CR LF pairs fall across the ends of
// the blocks at many different places.
TEST_F(LineReader, LinesAcrossBlockEnds) {
  const std::string ends[] = {"\n", "\r\n", "\r"};
  std::string bytes;
  std::vector<Read> reads;
  // Three rounds shift the choice of line end by one each, so every length meets each of the three
  // ends, except the one pair skipped below.
  for (int round = 0; round < 3; ++round) {
    for (int length = 0; length < 256; ++length) {
      const std::string text(static_cast<size_t>(length), static_cast<char>('a' + length % 26));
      const std::string& end = ends[static_cast<size_t>(length + round) % 3];
      // This skips just length 255 with CR LF, where 255 + 2 = 257.
      if (length + end.size() > 256) {
        continue;  // a CR LF pair would make it too long
      }
      bytes += text + end;
      reads.emplace_back(kLine, text);
    }
  }
  bytes += "last";
  reads.emplace_back(kEnd, "last");
  // The lines add up to about 98,000 bytes. The check keeps the file above 49,152 if the lengths
  // are ever changed, as a short file would cross too few block ends.
  ASSERT_GT(bytes.size(), 3u * 16 * 1024);
  Expect(bytes, reads);
}

// A NUL byte is never dropped or taken as the end of the line's text.
TEST_F(LineReader, NulByteStopsTheRead) {
  // The byte count is passed because a string built from a plain literal would stop at the NUL.
  // The failed read consumes everything up to and including the NUL, so the next one starts right
  // after it: \"DB 1\" is gone and \",2,3\" comes back as a line.
  const FileCase cases[] = {
      {"inside a line",
       std::string("DB 1\0,2,3\nNOP\n", 14),
       {{kNul, {}}, {kLine, ",2,3"}, {kLine, "NOP"}, {kEnd, ""}}},
      {"at a line start", std::string("\0\n", 2), {{kNul, {}}, {kLine, ""}, {kEnd, ""}}},
      {"in a CR-only file", std::string("A\rB\0\r", 5), {{kLine, "A"}, {kNul, {}}, {kLine, ""}}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    Expect(c.bytes, c.reads);
  }
}

TEST_F(LineReader, RewindStartsAgainAfterTheEnd) {
  OpenWith("one\ntwo\x1Athree\n");
  EXPECT_EQ(Fetch(), Read(kLine, "one"));
  EXPECT_EQ(Fetch(), Read(kEnd, "two"));
  EXPECT_EQ(Fetch(), Read(kEnd, ""));

  // The end reached through Ctrl-Z has to be forgotten here, or the next read would report the end
  // again. The second rewind comes in the middle of the file and must also drop the position after
  // \"one\".
  ASSERT_TRUE(reader_.Rewind());
  EXPECT_EQ(Fetch(), Read(kLine, "one"));
  ASSERT_TRUE(reader_.Rewind());
  EXPECT_EQ(Fetch(), Read(kLine, "one"));
  EXPECT_EQ(Fetch(), Read(kEnd, "two"));
}

// Only a regular file opens: a pipe would block or be read only once, and a
// folder would read as an empty source.
TEST_F(LineReader, OnlyRegularFilesOpen) {
  const std::filesystem::path& folder = Directory();
  const std::string fifo = (folder / "pipe.asm").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string regular = (folder / "prog.asm").string();
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // file is opened.
  std::ofstream(regular) << "NOP\n";
  // The path is a std::string so that it can hold a NUL byte. Cut off at that byte, the last path
  // would name the regular file that exists, so it must be refused as a whole.
  const struct {
    const char* name;
    std::string path;
    bool opens;
  } cases[] = {
      {"regular file", regular, true},
      {"missing file", (folder / "missing" / "missing.asm").string(), false},
      {"folder", folder.string(), false},
      {"pipe", fifo, false},
      {"name with a NUL byte", regular + std::string(1, '\0') + "x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new reader for each path makes IsOpen tell about this attempt alone.
    SourceReader reader;
    EXPECT_EQ(reader.Open(Disk().OpenRegular(c.path)), c.opens);
    EXPECT_EQ(reader.IsOpen(), c.opens);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace hd61700
