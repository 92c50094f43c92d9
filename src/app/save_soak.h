#pragma once
// A testing aid (--save-soak JOURNAL): at the end of every frame the save record and the
// preferences are changed and written through the game's own savers, so that a test can kill
// the program at random moments of its writes. Every file the program writes atomically is
// first added to the journal, one JSON line {"file", "text"} a write, flushed before the write
// begins: whatever a kill leaves, the journal holds each version that may have reached the disk.
//
// The save's HighScore and the preference "soak_writes" go up by one each frame, from what was
// read at start, so a version that went back (a lost or reset file) shows.

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/engine_system.h"

namespace quillbox {

class SaveSoak : public engine::EngineSystem {
 public:
  static constexpr const char* PREFS_KEY = "soak_writes";

  // Null when the journal cannot be opened.
  static std::unique_ptr<SaveSoak> Open(const std::string& journal);
  ~SaveSoak() override;

  void Run(engine::World& world, engine::FramePhase phase, float dt) override;

 private:
  explicit SaveSoak(std::FILE* journal) : journal_(journal) {}
  std::FILE* journal_;
};

}  // namespace quillbox
