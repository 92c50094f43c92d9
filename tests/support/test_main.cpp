#include <gtest/gtest.h>

#include "app/application.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/resources.h"

// Every test program sees the built assets and the game's component types.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  engine::Files::SetDataPath(QB_ASSETS_DIR);
  quillbox::RegisterGame();
  return RUN_ALL_TESTS();
}
