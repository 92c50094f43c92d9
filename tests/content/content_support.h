#pragma once
// Helpers of the content tests: files and a fresh temporary path.

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace content_support {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A path in the temporary folder that no other test (or test process) uses.
inline std::filesystem::path TempPath(const std::string& stem) {
  static std::atomic<int> counter{0};
  return std::filesystem::temp_directory_path() /
         ("qb-" + stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

inline std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace content_support
