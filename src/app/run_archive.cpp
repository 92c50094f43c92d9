/*
 * Chooses the file a run is recorded to and prunes the older recordings beside it. The constructor
 * does all the folder work: it lists the recordings, orders them by number, deletes those past the
 * limits and sets path_. Keep then only queues text for that path, so constructing an archive
 * creates no recording.
 */
#include "app/run_archive.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/platform/background_writer.h"

namespace quillbox {

namespace {

constexpr std::string_view kPrefix = "run-";
constexpr std::string_view kExtension = ".rec";

// The number of a recording's file name, or -1 for any other file.
long long NumberOf(const std::string& name) {
  // The size test comes first so the subtraction below cannot wrap; "run-.rec", with nothing
  // between prefix and extension, gives -1.
  if (name.size() <= kPrefix.size() + kExtension.size() || name.compare(0, kPrefix.size(), kPrefix) != 0 ||
      name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0)
    return -1;
  long long n = -1;
  const char* begin = name.data() + kPrefix.size();
  const char* end = name.data() + name.size() - kExtension.size();
  const auto [ptr, ec] = std::from_chars(begin, end, n);
  // The whole middle must parse: "run-12a.rec" stops at the "a" and gives -1, as does a number too
  // big for long long.
  return ec == std::errc() && ptr == end ? n : -1;
}

}  // namespace

std::string RunArchive::FolderIn(const std::string& dataFolder) {
  return engine::Files::Combine(dataFolder, "replays");
}

RunArchive::RunArchive(std::string folder) : folder_(std::move(folder)) {
  namespace fs = std::filesystem;
  engine::Files::CreateDirectories(folder_);
  for (const std::string& name : engine::Files::RemoveStaleTemporaryFiles(folder_))
    engine::Debug::Log("Removed " + name + ", left by a recording cut short");
  std::vector<std::pair<long long, std::string>> runs;
  for (const std::string& name : engine::Files::ListFiles(folder_, kExtension))
    if (const long long n = NumberOf(name); n >= 0) runs.emplace_back(n, name);
  // Sorted by number because names mislead past six digits: "run-1000000.rec" sorts before
  // "run-999999.rec".
  std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // Room for this run among the ones kept.
  std::uint64_t total = 0;
  int kept = 0;
  for (const auto& [n, name] : runs) {
    const std::string path = engine::Files::Combine(folder_, name);
    std::error_code ec;
    const std::uint64_t size = fs::file_size(path, ec);
    // The "- 1" leaves a place for this run, so four older recordings stay regardless of size.
    const bool keep = kept < kKeepNewest - 1 || (kept < kKeepAtMost - 1 && total + (ec ? 0 : size) <= kBudgetBytes);
    if (keep) {
      ++kept;
      total += ec ? 0 : size;
    } else {
      fs::remove(path, ec);
    }
  }
  const long long next = runs.empty() ? 1 : runs.front().first + 1;
  char name[48];
  std::snprintf(name, sizeof name, "run-%06lld.rec", next);
  path_ = engine::Files::Combine(folder_, name);
}

void RunArchive::Keep(std::string text) const { engine::BackgroundWriter::Write(path_, std::move(text)); }

}  // namespace quillbox
