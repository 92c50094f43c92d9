#include <gtest/gtest.h>

#include "app/application.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/platform/background_writer.h"
#include "engine/platform/resources.h"

// Every test program sees the built assets and the game's component types.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  engine::Files::SetDataPath(QB_ASSETS_DIR);
  quillbox::RegisterGame();
  // Most tests read back what they just saved; the writer's own tests switch this off.
  engine::BackgroundWriter::SetWriteAtOnce(true);
  return RUN_ALL_TESTS();
}
