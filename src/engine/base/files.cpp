#include "engine/base/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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
void Step(std::string_view step) {
  if (StepHook()) StepHook()(step);
}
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

std::optional<std::string> Files::ReadAllText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Sized once where the size is known: a large file is not copied again as it grows.
  std::error_code sizeError;
  const auto size = fs::is_regular_file(path, sizeError) ? fs::file_size(path, sizeError) : 0;
  std::string text;
  if (!sizeError && size > 0) {
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    in.clear();
  }
  std::ostringstream rest;  // what was added since, or all of a file of unknown size
  rest << in.rdbuf();
  if (in.bad()) return std::nullopt;
  text += std::move(rest).str();
  return text;
}

bool Files::WriteAllTextAtomic(const std::string& path, std::string_view text) {
  if (WriteObserver()) WriteObserver()(path, text);
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string tmp = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    Debug::LogError("Couldn't write " + path + ": " + std::strerror(errno));
    return false;
  }
  auto fail = [&](const char* what) {
    const int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    Debug::LogError("Couldn't write " + path + " (" + what + "): " + std::strerror(err));
    return false;
  };
  if (!WriteAll(fd, text)) return fail("write");
  Step("written");
  if (::fsync(fd) != 0) return fail("fsync");
  Step("synced");
  if (::fchmod(fd, 0644) != 0) return fail("chmod");
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    Debug::LogError("Couldn't write " + path + " (close): " + std::strerror(err));
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    Debug::LogError("Couldn't write " + path + " (rename): " + std::strerror(err));
    return false;
  }
  Step("renamed");
  // The rename itself must reach the disk too.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    const bool ok = ::fsync(dir) == 0;
    ::close(dir);
    if (!ok) {
      Debug::LogError("Couldn't sync the folder of " + path + ": " + std::strerror(errno));
      return false;
    }
  }
  NoteChanged();
  return true;
}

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
  return !ec && fs::is_directory(path, ec);
}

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
  if (name.size() < 1 + 1 + kMark.size() + kLetters || name[0] != '.') return false;
  const size_t mark = name.size() - kLetters - kMark.size();
  if (name.compare(mark, kMark.size(), kMark) != 0) return false;
  return std::all_of(name.end() - kLetters, name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}
}  // namespace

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

std::string Files::Combine(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  return (fs::path(a) / fs::path(b)).string();
}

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

const std::string& Files::persistentDataPath() {
  std::string& p = PersistentSlot();
  if (p.empty()) {
    if (char* pref = SDL_GetPrefPath("Quillbox", "QuillboxTrek")) {
      p = pref;
      SDL_free(pref);
      while (p.size() > 1 && p.back() == '/') p.pop_back();
    } else {
      p = ".";
    }
  }
  return p;
}

void Files::SetPersistentDataPath(std::string path) {
  CreateDirectories(path);
  PersistentSlot() = std::move(path);
}

const std::string& Files::dataPath() {
  std::string& p = DataSlot();
  if (p.empty()) {
    if (char* base = SDL_GetBasePath()) {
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
