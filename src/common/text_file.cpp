#include "common/text_file.h"

#include <random>
#include <string>
#include <system_error>

#include "common/run_files.h"

namespace hd61700 {

namespace {

// Text is handed to the file in chunks of about this size.
constexpr size_t kChunkBytes = 64 * 1024;
// Temporary names tried beside a target before giving up.
constexpr int kTemporaryNameTries = 100;

// A link is followed, also when what it names does not exist yet, so that
// the file it names is written and the link itself stays.
std::filesystem::path FollowLink(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_symlink(path, error) ? ResolvedPath(path) : path;
}

// A short name of fixed length, so that a target whose name is as long as
// the system allows still gets a temporary file beside it.
std::string TemporaryName(std::mt19937& random) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".hd61700-";
  for (int i = 0; i < 8; ++i) {
    name += kLetters[random() % kLetters.size()];
  }
  return name + ".tmp";
}

// A file that nobody may write is left alone rather than replaced, as
// writing it in place would have failed.
bool IsWriteProtected(const std::filesystem::file_status& status) {
  using std::filesystem::perms;
  return std::filesystem::exists(status) &&
         (status.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) ==
             perms::none;
}

}  // namespace

bool TextFile::Create(const std::string& path, WriteMode mode) {
  Abandon();
  failed_ = false;
  target_ = FollowLink(path);
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(target_, error);
  // A device or pipe cannot be replaced; it receives the text directly.
  const bool replaceable =
      !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
  if (mode == WriteMode::ReplaceWhenComplete && replaceable) {
    if (IsWriteProtected(status) || !OpenTemporaryBeside(target_)) {
      return false;
    }
    if (std::filesystem::exists(status)) {
      std::filesystem::permissions(temporary_, status.permissions(), error);
    }
    return true;
  }
  file_ = OpenFile(target_.string(), "wb");
  return file_ != nullptr;
}

// "x" creates the file only when nothing, not even a link, has its name.
bool TextFile::OpenTemporaryBeside(const std::filesystem::path& target) {
  std::mt19937 random(std::random_device{}());
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::filesystem::path candidate = target.parent_path() / TemporaryName(random);
    file_ = OpenFile(candidate.string(), "wbx");
    if (file_) {
      temporary_ = std::move(candidate);
      return true;
    }
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) {
      return false;  // not a name clash: the folder refuses new files
    }
  }
  return false;
}

void TextFile::Write(std::string_view text) {
  if (!file_ || failed_) {
    return;
  }
  size_t start = 0;
  while (start < text.size()) {
    const size_t newline = text.find('\n', start);
    const size_t end = newline == std::string_view::npos ? text.size() : newline;
    pending_.append(text.substr(start, end - start));
    if (newline == std::string_view::npos) {
      break;
    }
    pending_ += "\r\n";
    start = newline + 1;
  }
  if (pending_.size() >= kChunkBytes) {
    WritePending();
  }
}

void TextFile::WriteBytes(std::string_view bytes) {
  if (!file_ || failed_) {
    return;
  }
  pending_.append(bytes);
  if (pending_.size() >= kChunkBytes) {
    WritePending();
  }
}

bool TextFile::WritePending() {
  if (!pending_.empty() && !failed_) {
    failed_ = std::fwrite(pending_.data(), 1, pending_.size(), file_.get()) != pending_.size();
  }
  pending_.clear();
  return !failed_;
}

bool TextFile::Rewind() {
  return file_ && WritePending() && std::fseek(file_.get(), 0, SEEK_SET) == 0;
}

bool TextFile::Flush() {
  if (!file_ || !WritePending()) {
    return false;
  }
  failed_ = std::fflush(file_.get()) != 0 || std::ferror(file_.get()) != 0;
  return !failed_;
}

bool TextFile::Close() {
  if (!file_) {
    return false;
  }
  const bool flushed = Flush();
  const bool closed = std::fclose(file_.release()) == 0;
  bool complete = flushed && closed;
  if (complete && !temporary_.empty()) {
    std::error_code error;
    std::filesystem::rename(temporary_, target_, error);
    complete = !error;
    if (complete) {
      temporary_.clear();
    }
  }
  Abandon();
  return complete;
}

void TextFile::Abandon() {
  if (file_ && temporary_.empty()) {
    WritePending();
  }
  file_.reset();
  pending_.clear();
  if (!temporary_.empty()) {
    std::error_code error;
    std::filesystem::remove(temporary_, error);
    temporary_.clear();
  }
}

}  // namespace hd61700
