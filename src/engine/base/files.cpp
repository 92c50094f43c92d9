/*
 * Reads, replaces, appends to and lists files, and keeps the paths of two root folders. Reading
 * checks the opened descriptor rather than the path, so the file that was checked is the file that
 * is read. Replacing goes through a temporary neighbour and a rename, while appending first trims
 * a half-written last line. A successful replace, append or move ends in NoteChanged, which calls
 * the change hook. The paths and hooks live in function-local statics, built at first use and
 * shared by the whole process; an empty path slot means that its getter has yet to choose a
 * folder.
 */
#include "engine/base/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string& PersistentSlot() {
  static std::string path;
  return path;
}
std::string& DataSlot() {
  static std::string path;
  return path;
}
std::function<void(std::string_view)>& StepHook() {
  static std::function<void(std::string_view)> hook;
  return hook;
}
std::function<void()>& ChangeHook() {
  static std::function<void()> hook;
  return hook;
}
std::function<void(const std::string&, std::string_view)>& WriteObserver() {
  static std::function<void(const std::string&, std::string_view)> observer;
  return observer;
}
// Does nothing without a hook. The hook may end the process, so nothing after a Step call can be
// counted on to run.
void Step(std::string_view step) {
  if (StepHook()) StepHook()(step);
}
// A single write may take only part of the text, so this loops until nothing is left: of 10 bytes
// with 4 taken, the next call starts at byte 4 with 6 to go. A call interrupted by a signal is
// repeated. On false, errno still holds the cause for the caller, and part of the text may already
// be in the file.
bool WriteAll(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

namespace {
// Called once S_ISREG has failed, so the last line covers whatever kind is left.
const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Only whole megabytes are shortened, so no size is ever rounded: 16777216 gives "16 MB", 1572864
// stays "1572864 bytes".
std::string SizeText(std::uint64_t bytes) {
  if (bytes >= (1ull << 20) && bytes % (1ull << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

OutsideRead Refused(std::string message) { return {OutsideRead::Status::Refused, {}, std::move(message)}; }
}  // namespace

OutsideRead Files::ReadOutside(const std::string& path, std::uint64_t limit) {
  // Non-blocking so that a FIFO without a writer opens at once; fstat then refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // The default OutsideRead has the status Missing, so an absent file is told apart from one
    // that exists but can't be read.
    if (errno == ENOENT) return {};
    return Refused("Couldn't read " + path + ": " + std::strerror(errno));
  }
  // Closes the descriptor on each of the returns below, refusals included.
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Refused("Couldn't read " + path + ": " + std::strerror(errno));
  if (!S_ISREG(st.st_mode))
    return Refused("Couldn't read " + path + ": it is " + KindOf(st.st_mode) + ", not a regular file");
  const auto size = static_cast<std::uint64_t>(st.st_size);
  // `seen` above the stat size means the file grew while it was read. The count then covers only
  // the bytes read so far, hence "more than".
  auto overLimit = [&](std::uint64_t seen) {
    return Refused("Couldn't read " + path + ": " + (seen > size ? "more than " : "") + SizeText(seen) + ", over the " +
                   SizeText(limit) + " limit for this kind of file");
  };
  // Refuses before the buffer is allocated, so an oversized file costs no memory.
  if (size > limit) return overLimit(size);
  OutsideRead out;
  out.status = OutsideRead::Status::Read;
  out.text.resize(static_cast<size_t>(size));
  size_t have = 0;
  // Read to the end, not to the stat size: the file may still be growing. Never past the limit.
  for (;;) {
    // The buffer is full. A file of 10000 bytes fills it, then the small read returns 0 and the
    // loop ends; had 50 bytes been added meanwhile, they are appended and the next round probes
    // again. A file with a stat size of 0 starts here at once.
    if (have == out.text.size()) {
      // At the size read so far, a small read tells whether the file goes on; doubling the buffer
      // first cost a file of ten thousand levels twice its size in memory and zeroing.
      char more[4096];
      const ssize_t n = ::read(fd, more, sizeof more);
      if (n < 0) {
        if (errno == EINTR) continue;
        return Refused("Couldn't read " + path + ": " + std::strerror(errno));
      }
      if (n == 0) break;
      have += static_cast<size_t>(n);
      if (have > limit) return overLimit(have);
      out.text.append(more, static_cast<size_t>(n));
      continue;
    }
    const ssize_t n = ::read(fd, out.text.data() + have, out.text.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Refused("Couldn't read " + path + ": " + std::strerror(errno));
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  if (have > limit) return overLimit(have);
  // A file that shrank after fstat ends early; this drops the unused zeros at the end of the
  // buffer.
  out.text.resize(have);
  return out;
}

std::optional<std::string> Files::ReadAllText(const std::string& path, std::uint64_t limit) {
  OutsideRead read = ReadOutside(path, limit);
  // Only a refusal is logged. A missing file gives nullopt silently, as it may be quite normal.
  if (read.status == OutsideRead::Status::Refused) Debug::LogError(read.message);
  if (read.status != OutsideRead::Status::Read) return std::nullopt;
  return std::move(read.text);
}

namespace {
// Where the text of the file ends after its last newline (0 if none).
std::optional<off_t> EndOfLastLine(int fd, off_t size) {
  char chunk[4096];
  off_t end = size;
  while (end > 0) {
    const off_t from = std::max<off_t>(0, end - static_cast<off_t>(sizeof chunk));
    const ssize_t n = ::pread(fd, chunk, static_cast<size_t>(end - from), from);
    if (n != end - from) return std::nullopt;
    for (ssize_t i = n; i > 0; --i)
      if (chunk[i - 1] == '\n') return from + i;
    end = from;
  }
  return 0;
}
}  // namespace

bool Files::AppendLine(const std::string& path, std::string_view line) {
  // Read access is for EndOfLastLine. O_APPEND puts each write at the current end of the file, so
  // no seek is needed after a cut, and O_NOFOLLOW makes a symbolic link fail with ELOOP.
  const int fd =
      ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    // Saved first, because building the message may change errno.
    const int err = errno;
    Debug::LogError("Couldn't append to " + path + ": " +
                    (err == ELOOP ? std::string("it is a symbolic link") : std::strerror(err)));
    return false;
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    Debug::LogError("Couldn't append to " + path + ": " + std::strerror(errno));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    Debug::LogError("Couldn't append to " + path + ": it is " + KindOf(st.st_mode) + ", not a regular file");
    return false;
  }
  // From here on `size` is the length the file must go back to if the write fails.
  off_t size = st.st_size;
  if (size > 0) {
    const std::optional<off_t> end = EndOfLastLine(fd, size);
    // Appending without the cut would join the new line to the broken one. With "abc\nde" the file
    // is cut from 6 bytes to 4; a file that already ends in a newline is left alone.
    if (!end || (*end != size && ::ftruncate(fd, *end) != 0)) {
      Debug::LogError("Couldn't append to " + path +
                      ": its unfinished last line could not be cut: " + std::strerror(errno));
      return false;
    }
    if (*end != size)
      Debug::LogWarning("Cut the unfinished last line of " + path + " (" + std::to_string(size - *end) + " bytes)");
    size = *end;
  }
  if (!WriteAll(fd, line)) {
    const int err = errno;
    // Cuts off whatever part of the line got written, back to the end of the last whole line.
    const bool takenBack = ::ftruncate(fd, size) == 0;  // if not, the next append cuts it
    Debug::LogError("Couldn't append to " + path + ": " + std::strerror(err) +
                    (takenBack ? "" : " (the part written is cut at the next append)"));
    return false;
  }
  NoteChanged();
  return true;
}

namespace {
// With `error` given the message goes only there and nothing is logged; the caller decides what to
// do with it.
void Report(std::string* error, const std::string& message) {
  if (error)
    *error = message;
  else
    Debug::LogError(message);
}
}  // namespace

bool Files::WriteAllTextAtomic(const std::string& path, std::string_view text, std::string* error) {
  if (WriteObserver()) WriteObserver()(path, text);
  const fs::path target(path);
  // A bare file name has no parent path, and its folder is the current one.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The temporary file must be in the target's folder, because a rename can't cross file systems.
  // For "saves/data.bin" the template is "saves/.data.bin.tmp-XXXXXX". IsAtomicWriteTemporary
  // recognises this pattern, so the two must change together.
  std::string tmp = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  // mkstemp writes the chosen letters into `tmp` itself, which from here on names the real file.
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    Report(error, "Couldn't write " + path + ": " + std::strerror(errno));
    return false;
  }
  // For failures while the descriptor is open. errno is saved before close and unlink can
  // overwrite it.
  auto fail = [&](const char* what) {
    const int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    Report(error, "Couldn't write " + path + " (" + what + "): " + std::strerror(err));
    return false;
  };
  if (!WriteAll(fd, text)) return fail("write");
  Step("written");
  // The text must be on disk before the rename, or a power loss could leave the target's name on a
  // file without its contents.
  if (::fsync(fd) != 0) return fail("fsync");
  Step("synced");
  // mkstemp creates the file readable and writable by its owner only; 0644 lets others read it, as
  // with AppendLine's files.
  if (::fchmod(fd, 0644) != 0) return fail("chmod");
  // Doesn't use `fail`, which would close the descriptor a second time.
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    Report(error, "Couldn't write " + path + " (close): " + std::strerror(err));
    return false;
  }
  // The switch: until this succeeds the old file is untouched, and afterwards the temporary name
  // no longer exists.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    Report(error, "Couldn't write " + path + " (rename): " + std::strerror(err));
    return false;
  }
  Step("renamed");
  // The rename itself must reach the disk too.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    const bool ok = ::fsync(dir) == 0;
    ::close(dir);
    if (!ok) {
      Report(error, "Couldn't sync the folder of " + path + ": " + std::strerror(errno));
      return false;
    }
  }
  NoteChanged();
  return true;
}

// The error code overload keeps a failed lookup from throwing; it counts as false.
bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool Files::IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool Files::CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // Creating a folder that already exists is no error, so the final check asks whether a folder is
  // there now, not whether this call made it.
  return !ec && fs::is_directory(path, ec);
}

// An existing file at `to` is replaced. A move to another file system fails, as nothing is copied.
bool Files::Move(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) NoteChanged();
  return !ec;
}

namespace {
// ".<file name>.tmp-XXXXXX", the temporary file of WriteAllTextAtomic (mkstemp's six letters).
bool IsAtomicWriteTemporary(const std::string& name) {
  constexpr std::string_view kMark = ".tmp-";
  constexpr size_t kLetters = 6;
  // The shortest match has 13 characters: the dot, one character of a name, the mark and six
  // letters. In ".a.tmp-Ab12Cd" the mark is at 13 - 6 - 5 = 2.
  if (name.size() < 1 + 1 + kMark.size() + kLetters || name[0] != '.') return false;
  const size_t mark = name.size() - kLetters - kMark.size();
  if (name.compare(mark, kMark.size(), kMark) != 0) return false;
  return std::all_of(name.end() - kLetters, name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}
}  // namespace

// Goes by the name alone, so the temporary file of a write still under way would match too; call
// it when no write is running in the folder. A folder that can't be opened gives an empty list.
std::vector<std::string> Files::RemoveStaleTemporaryFiles(const std::string& folder) {
  std::vector<std::string> removed;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(ec) || !IsAtomicWriteTemporary(name)) continue;
    if (fs::remove(entry.path(), ec)) removed.push_back(name);
  }
  std::sort(removed.begin(), removed.end());
  return removed;
}

// An absolute `b` replaces `a` altogether: "saves" with "data.bin" gives "saves/data.bin", but
// with "/tmp/x" gives "/tmp/x".
std::string Files::Combine(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  return (fs::path(a) / fs::path(b)).string();
}

// Gives bare names, not paths, sorted because a folder is listed in no fixed order. `extension`
// includes its dot, and only the last one counts: "a.tar.gz" matches ".gz".
std::vector<std::string> Files::ListFiles(const std::string& folder, std::string_view extension) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file()) continue;
    if (!extension.empty() && entry.path().extension() != extension) continue;
    out.push_back(entry.path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Chosen at the first call and then kept. The reference is to the slot itself, so a later
// SetPersistentDataPath shows through it.
const std::string& Files::persistentDataPath() {
  std::string& p = PersistentSlot();
  if (p.empty()) {
    if (char* pref = SDL_GetPrefPath("Quillbox", "QuillboxTrek")) {
      // SDL's path ends in a separator, which is stripped below; the root "/" alone is kept. SDL
      // allocated the string, so it is copied before being freed.
      p = pref;
      SDL_free(pref);
      while (p.size() > 1 && p.back() == '/') p.pop_back();
    } else {
      p = ".";
    }
  }
  return p;
}

// An empty path makes the next persistentDataPath call choose SDL's folder again.
void Files::SetPersistentDataPath(std::string path) {
  CreateDirectories(path);
  PersistentSlot() = std::move(path);
}

const std::string& Files::dataPath() {
  std::string& p = DataSlot();
  if (p.empty()) {
    if (char* base = SDL_GetBasePath()) {
      // SDL's base path already ends in a separator, so the folder name is simply added.
      p = std::string(base) + "assets";
      SDL_free(base);
    } else {
      p = "assets";
    }
  }
  return p;
}

void Files::SetDataPath(std::string path) { DataSlot() = std::move(path); }

void Files::SetWriteStepHook(std::function<void(std::string_view)> hook) { StepHook() = std::move(hook); }

void Files::SetChangeHook(std::function<void()> hook) { ChangeHook() = std::move(hook); }
void Files::NoteChanged() {
  if (ChangeHook()) ChangeHook()();
}

void Files::SetWriteObserver(std::function<void(const std::string&, std::string_view)> observer) {
  WriteObserver() = std::move(observer);
}

}  // namespace engine
