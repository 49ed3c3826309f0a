#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hd61700 {

// Whether two names lead to one file: the same device and inode when both
// exist (whatever links or spellings lead there), else the same path once
// made absolute, with every link on the way, dangling or not, followed.
bool SameFile(const std::string& a, const std::string& b);

// The absolute path `path` leads to, following every link of its folders
// and of the name itself, also a link whose target does not exist yet.
std::filesystem::path ResolvedPath(const std::filesystem::path& path);

// A file a run reads or writes, and what it is to the run ("source",
// "listing", ...), for messages.
struct RunFile {
  std::string path;
  std::string role;
};

// An output that is the same file as `other`, an input or another output.
struct FileOverlap {
  RunFile output;
  RunFile other;
  bool otherIsInput = false;

  // "cannot write the ROLE PATH: it is the ROLE PATH too"
  std::string Message() const;
};

// The files one run of a tool reads and the files it will write. A tool
// lists them before it writes anything and refuses to run when
// `FindOverlap` finds one; an input it meets later (an include file) is
// checked with `FindWritten` over `Outputs()` before it is read. Each tool
// words the refusal as it likes; `FileOverlap::Message` is the usual one.
class RunFiles {
 public:
  void Reads(std::string path, std::string role);
  void Writes(std::string path, std::string role);

  // The first output that is the same file as an input or as an earlier
  // output; nothing when every output is a file of its own.
  std::optional<FileOverlap> FindOverlap() const;

  // "cannot write the ROLE PATH: ..." for the first output whose target
  // (a link followed) is something other than a regular file or a character
  // device such as a terminal or /dev/null: a FIFO would wait for a reader
  // for ever, a folder or a socket takes no file.
  std::optional<std::string> FindSpecialOutput() const;

  const std::vector<RunFile>& Outputs() const { return outputs_; }

 private:
  std::vector<RunFile> inputs_;
  std::vector<RunFile> outputs_;
};

// The output among `outputs` that reading `path` would read back, if any.
const RunFile* FindWritten(std::span<const RunFile> outputs, const std::string& path);

// "cannot read the ROLE PATH: the run writes it as the ROLE PATH"
std::string ReadRefusal(const RunFile& read, const RunFile& written);

}  // namespace hd61700
