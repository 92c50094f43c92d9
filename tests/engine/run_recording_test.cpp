/*
 * Turns input events and whole run recordings into text and back, and checks that nothing is lost
 * or misread on the way. A single event goes through PlatformInputText and ParsePlatformInput,
 * which answers unreadable text with an empty optional. A whole run goes through RunRecorder,
 * which is fed frame by frame, and its text is handed to RunRecording::Parse, which throws
 * FieldError instead. The recorder test calls Step for a frame before adding that frame's input,
 * and frames must rise, since the parser refuses a frame that goes backwards.
 */
#include "engine/ui/run_recording.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/render/platform_input.h"
#include "engine/serialization/fields.h"

namespace engine {
namespace {

using K = PlatformInput::Kind;

TEST(PlatformInputText, EveryKindReadsBackAsItWasWritten) {
  const PlatformInput inputs[] = {
      {K::KeyDown, SDLK_SPACE},
      {K::KeyUp, SDLK_a},
      {K::KeyDown, SDLK_LCTRL},
      {K::KeyDown, 0x40000fff},  // a key without a name goes by its number
      {K::MouseDown, 0, 0, 640.5f, 359.5f},
      {K::MouseMove, 0, 0, 0.1f, 1e-7f},
      {K::MouseUp, 0, 0, -3.25f, 16384.5f},
      {K::MouseButtonDown, 1},
      {K::MouseButtonUp, 2},
      {K::MouseWheel, 0, -3},
      {K::TouchDown, 1, 0, 10.5f, 20.25f},
      {K::TouchMove, 3, 0, 11, 21},
      {K::TouchUp, 2, 0, 12, 22},
      {K::PadDown, 0, 0},
      {K::PadUp, 7, 14},
      {K::PadStick, 0, 0, -1.0f, 0.333333343f},
      {K::PadRemoved},
      {K::Text, 0, 0, 0, 0, " a b "},
      {K::Text, 0, 0, 0, 0, "\"quoted\"\\ é ✓"},
      {K::FocusLost},
      {K::FocusGained},
      {K::Background},
      {K::Foreground},
      {K::Screen, 1280, 720},
  };
  // The comparison has no tolerance, so floats such as 0.1f and 1e-7f need enough digits in the
  // text to come back as the same value.
  for (const PlatformInput& in : inputs) {
    const std::string text = PlatformInputText(in);
    const auto back = ParsePlatformInput(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, in) << text;
  }
  // The round trip would still pass if writer and reader changed their spelling together. These
  // literals pin the wording itself, on which recordings already saved depend.
  EXPECT_EQ(PlatformInputText({K::KeyDown, SDLK_SPACE}), "key down Space");
  EXPECT_EQ(PlatformInputText({K::Text, 0, 0, 0, 0, " "}), "text \" \"");
}

// Besides unknown words, this covers missing numbers, nan and inf, a zero screen width, finger 0
// (fingers 1 to 3 read back above) and quotes left out or left open.
TEST(PlatformInputText, RefusesWhatIsNotInput) {
  for (const char* text : {"", "key down", "key sideways Space", "key down NoSuchKey", "mouse down 1", "mouse down 1 x",
                           "mouse down nan 2", "mouse button down left", "touch down 0 1 2", "touch down 1 2",
                           "pad down 1", "pad stick 1 inf", "text abc", "text \"open", "focus", "screen 0 720",
                           "screen 1280", "background now", "click Canvas/Play"})
    EXPECT_FALSE(ParsePlatformInput(text).has_value()) << text;
}

TEST(RunRecordingText, WhatTheRecorderWritesIsWhatIsRead) {
  RunRecorder recorder({{"version", "0.1.0"}, {"seed", "7"}, {"file", "prefs.json \"{}\""}});
  // The comment and the blank line are dropped and the \r goes, but the two spaces before 9 stay,
  // as the expected script below shows.
  recorder.Script("# a comment\n5 click Canvas/PlayGroup/Play\n\n  9 press Jump\r\n");
  for (int frame = 1; frame <= 6; ++frame) {
    recorder.Step(frame, frame < 4 ? 0.016f : 0.02f);
    if (frame == 2) {
      recorder.Live(2, {K::KeyDown, SDLK_SPACE});
      recorder.Live(2, {K::Text, 0, 0, 0, 0, " "});
    }
    if (frame == 3) recorder.Press(3, true, "Jump", 3000);
    if (frame == 4) recorder.Tap(4, 640, 165.33333f);
    if (frame == 5) recorder.Press(5, false, "Jump", 3000);
  }
  recorder.Stop(6, "SIGTERM");
  const RunRecording r = RunRecording::Parse(recorder.Text(6), "run.rec");

  EXPECT_EQ(r.Option("seed"), "7");
  EXPECT_EQ(r.Option("file"), "prefs.json \"{}\"");
  EXPECT_FALSE(r.Option("scene").has_value());
  // Six calls to Step leave two entries, 0.016 at frame 1 and 0.02 at frame 4. StepOf gives the
  // latest entry at or before the frame asked for, so 3 gets 0.016, 100 gets 0.02, and 0 has none.
  ASSERT_EQ(r.steps.size(), 2u);  // a step is written only when it changes
  EXPECT_FALSE(r.StepOf(0).has_value());
  EXPECT_EQ(r.StepOf(1), 0.016f);
  EXPECT_EQ(r.StepOf(3), 0.016f);
  EXPECT_EQ(r.StepOf(4), 0.02f);
  EXPECT_EQ(r.StepOf(100), 0.02f);
  ASSERT_EQ(r.live.size(), 2u);
  EXPECT_EQ(r.live[1].frame, 2);
  EXPECT_EQ(r.live[1].input.text, " ");
  EXPECT_EQ(r.script, "5 click Canvas/PlayGroup/Play\n  9 press Jump\n");
  ASSERT_EQ(r.presses.size(), 3u);
  EXPECT_EQ(r.presses[0].kind, RunRecording::Press::Kind::Press);
  EXPECT_EQ(r.presses[0].source, 3000);
  EXPECT_EQ(r.presses[1].kind, RunRecording::Press::Kind::Tap);
  EXPECT_EQ(r.presses[1].y, 165.33333f);
  EXPECT_EQ(r.presses[2].kind, RunRecording::Press::Kind::Release);
  EXPECT_EQ(r.stopFrame, 6);
  EXPECT_EQ(r.stopSignal, "SIGTERM");
  EXPECT_EQ(r.frames, 6);
}

// Without an end line the length comes from the last frame mentioned, here the key at frame 4,
// although the only step is at frame 1.
TEST(RunRecordingText, ACutShortRecordingPlaysTheFramesItHas) {
  const RunRecording r = RunRecording::Parse("run-recording 1\nseed 1\n1 dt 0.5\n4 key down A\n", "cut.rec");
  EXPECT_EQ(r.frames, 4);
}

TEST(RunRecordingText, NamesTheLineItCannotRead) {
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {"", "cut.rec:0: empty"},
      {"seed 1\n", "cut.rec:1: not a run recording"},
      {"run-recording 2\n", "cut.rec:1: not a run recording"},
      {"run-recording 1\n1 dt 0\n", "cut.rec:2:"},
      {"run-recording 1\n1 dt nan\n", "cut.rec:2:"},
      {"run-recording 1\n1 dt 0.1\n1 dt 0.2\n", "cut.rec:3: two steps"},
      {"run-recording 1\n1 dt 0.1\n3 key down A\n2 key up A\n", "cut.rec:4: frame 2 comes after frame 3"},
      {"run-recording 1\n1 dt 0.1\n2 jump\n", "cut.rec:3: unknown input"},
      {"run-recording 1\n0 dt 0.1\n", "cut.rec:2: frames count from 1"},
      {"run-recording 1\n1 dt 0.1\nseed 1\n", "cut.rec:3: expected an option before the frames"},
      {"run-recording 1\n1 dt 0.1\nbot 2 press Jump\n", "cut.rec:3: expected bot"},
      {"run-recording 1\n1 dt 0.1\nbot 2 tap 1 inf\n", "cut.rec:3: expected bot"},
      {"run-recording 1\n1 dt 0.1\nend many\n", "cut.rec:3: expected end"},
      {"run-recording 1\n2 dt 0.1\n", "no step for frame 1"},
  };
  for (const Case& c : cases) {
    try {
      RunRecording::Parse(c.text, "cut.rec");
      // Reached only when Parse returns normally, so text that is wrongly accepted fails the test
      // instead of passing unnoticed.
      ADD_FAILURE() << "read: " << c.text;
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
