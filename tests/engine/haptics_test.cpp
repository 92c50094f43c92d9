// Vibration: every rumble asked for is one trace line, the same with a device or without; a
// headless world never opens one.

#include "engine/audio/haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/trace.h"
#include "support/headless_world.h"

namespace engine {
namespace {

TEST(Haptics, EachRumbleIsTracedAndAHeadlessWorldOpensNoDevice) {
  testing_support::HeadlessWorld w;
  std::vector<Json> lines;
  Trace::SetObserver([&](const Json& line) {
    if (line.value("event", "") == "vibrate") lines.push_back(line);
  });
  Haptics::Prepare();
  Haptics::Rumble(0.333f, 40, "hit");
  Haptics::Rumble(7.0f, 0, "jump");
  Trace::SetObserver(nullptr);

  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["cause"], "hit");
  EXPECT_EQ(lines[0]["strength"], 0.33) << "hundredths, the same text everywhere";
  EXPECT_EQ(lines[0]["ms"], 40);
  EXPECT_EQ(lines[1]["cause"], "jump");
  const HapticsSystem* system = w->GetSystem<HapticsSystem>();
  ASSERT_NE(system, nullptr) << "installed with the engine";
  EXPECT_FALSE(system->hasDevice());
}

}  // namespace
}  // namespace engine
