// Text from outside: whatever a file holds, the tree reader and the text reader fail with one
// FieldError naming the file and where (too large numbers, nesting past the limit, bad UTF-8,
// integers and floats their field cannot hold), the writer refuses what no reader would take
// back, and what reaches the log and the trace is valid UTF-8 without the data folder's path.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/core/template_asset.h"
#include "engine/platform/trace.h"
#include "engine/render/sprite.h"
#include "engine/serialization/fields.h"
#include "engine/serialization/fields_text_reader.h"
#include "engine/ui/input_script.h"
#include "support/headless_world.h"

namespace {

using engine::FieldError;
using engine::Json;

// The underlying std::int32_t sets the range a number for this enum is checked against: 4294967297
// is 2^32 + 1 and would wrap to 1, a plain B, if it were merely cast.
enum class Kind : std::int32_t { A, B };

// One field for each way a number can fail to fit: two signed widths, an unsigned byte, float
// against double, an enum, and numbers nested in a vector and a list. The names double as the JSON
// keys and as the paths in the expected messages.
struct Numbers {
  std::int32_t count = 0;
  std::int64_t big = 0;
  std::uint8_t small = 0;
  float speed = 0;
  double exact = 0;
  Kind kind = Kind::A;
  engine::Vector3 at;
  std::vector<std::int32_t> list;

  // The visitor is a template parameter, so this single list of fields serves both the tree reader
  // and the text reader.
  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, count);
    QB_FIELD(v, big);
    QB_FIELD(v, small);
    QB_FIELD(v, speed);
    QB_FIELD(v, exact);
    QB_FIELD(v, kind);
    QB_FIELD(v, at);
    QB_FIELD(v, list);
  }
};

// Reads `text` both ways; returns the two error messages ("" when read).
std::vector<std::string> ReadBothWays(const std::string& text, Numbers* read = nullptr) {
  std::vector<std::string> errors;
  // Each reader gets its own try block, so a failure of the first doesn't keep the second from
  // running. An exception other than FieldError escapes and fails the calling test.
  auto attempt = [&](auto&& f) {
    try {
      Numbers n = f();
      // The later success overwrites the earlier one, so when both readers succeed the caller
      // receives what FromJsonText read.
      if (read) *read = n;
      errors.emplace_back();
    } catch (const FieldError& e) {
      errors.emplace_back(e.what());
    }
  };
  // This way builds a whole Json tree and then fills the fields from it; the next one goes from
  // the text to the fields in one call. The order matters to callers that pass `read`.
  attempt([&] { return engine::FromJson<Numbers>(engine::ParseJson(text, "n.json"), "n.json"); });
  attempt([&] { return engine::FromJsonText<Numbers>(text, "n.json"); });
  return errors;
}

// Nested(2, "1") gives "[[1]]".
std::string Nested(size_t depth, const std::string& inside = "") {
  return std::string(depth, '[') + inside + std::string(depth, ']');
}

struct BadText {
  std::string text;
  std::string expected;  // in the message of both readers
};

TEST(OutsideText, BadTextFailsWithTheFileAndThePositionInBothReaders) {
  // Columns count from 1. In the first case the brace, the quoted key, the colon and the space
  // fill columns 1 to 10, so 1e400 starts at 11. The object itself is a level: 512 arrays inside
  // it make 513, one too many. With 100000 of them the first array bracket is at column 10 and the
  // 512th, the first past the limit, at 10 + 511 = 521.
  const BadText cases[] = {
      {R"({"exact": 1e400})", "n.json:1:11: number overflow"},
      {"{\"exact\":\n  -1e400}", "n.json:2:3: number overflow"},
      {"{\"list\": " + Nested(engine::kMaxJsonDepth) + "}", "nested deeper than 512 levels"},
      {"{\"list\": " + Nested(100000) + "}", "n.json:1:521: nested deeper than 512 levels"},
      {"{\"a\": \"\xfe\"}", "n.json:1:8: "},
      {R"({"count": 1,})", "n.json:1:13: "},
  };
  for (const BadText& c : cases) {
    // Cut to 40 characters because one of the texts holds 200000 brackets and would flood the
    // failure output.
    SCOPED_TRACE(c.text.substr(0, 40));
    for (const std::string& error : ReadBothWays(c.text)) {
      EXPECT_NE(error.find(c.expected), std::string::npos) << error;
      // ValidUtf8 returns valid text unchanged, so equality shows that a message about the \xfe
      // byte doesn't carry that byte along.
      EXPECT_EQ(engine::ValidUtf8(error), error) << "the message itself is valid UTF-8";
    }
  }
}

TEST(OutsideText, NestingUpToTheLimitIsReadAndBracketsInTextsDoNotCount) {
  EXPECT_EQ(engine::DepthExceededAt(Nested(512)), std::string_view::npos);
  // The result is a zero-based offset: 512 is the bracket that opens level 513.
  EXPECT_EQ(engine::DepthExceededAt(Nested(513)), 512u);
  // The text is an array holding one string of 2000 brackets that ends in an escaped quote. Real
  // nesting is one level, and the escaped quote is part of the string.
  EXPECT_EQ(engine::DepthExceededAt("[\"" + std::string(2000, '[') + "\\\"\"]"), std::string_view::npos);
  EXPECT_NO_THROW(engine::ParseJson(Nested(512), "deep.json"));
  EXPECT_THROW(engine::ParseJson(Nested(100000), "deep.json"), FieldError) << "refused before the stack runs out";
  EXPECT_NO_THROW(engine::ParseJson(R"({"a": "[[[[{{{{"})", "texts.json"));
}

// refusedAt is searched for as a substring, so a case may give just the path and the start of the
// message.
struct NumberCase {
  const char* text;
  const char* refusedAt;  // field path in the message, or null when the value is read
};

TEST(OutsideText, NumbersOutsideTheirFieldsTypeAreRefusedWithThePath) {
  // Many cases stand in pairs at the edge of a type: 2147483647 is read, 2147483648 refused.
  // Integers written as 2.5e9 or 1e19 meet the same check as plain digits. 1e39 fits a double but
  // not a float, whose largest value is about 3.4e38, so `speed` refuses it while `exact` takes
  // even 1e300. A vector may be an object or an array, and the path follows the form used: at.y or
  // at[2].
  const NumberCase cases[] = {
      {R"({"count": 2147483647})", nullptr},
      {R"({"count": -2147483648})", nullptr},
      {R"({"count": 2147483648})", "n.json: count: 2147483648 is outside -2147483648 .. 2147483647"},
      {R"({"count": -2147483649})", "count: -2147483649 is outside"},
      {R"({"count": 4294967297})", "count: 4294967297 is outside"},
      {R"({"count": 2.5e9})", "count: 2500000000.0 is outside"},
      {R"({"count": 1e300})", "count: 1e+300 is outside"},
      {R"({"kind": 4294967297})", "kind: 4294967297 is outside"},
      {R"({"list": [1, 4294967296]})", "list[1]: 4294967296 is outside"},
      {R"({"big": 9223372036854775807})", nullptr},
      {R"({"big": 9223372036854775808})", "big: 9223372036854775808 is outside"},
      {R"({"big": 1e19})", "big: 1e+19 is outside"},
      {R"({"small": 255})", nullptr},
      {R"({"small": 256})", "small: 256 is outside 0 .. 255"},
      {R"({"small": -1})", "small: -1 is outside"},
      {R"({"speed": 3e38})", nullptr},
      {R"({"speed": 3.4028235e+38})", nullptr},  // the shortest text of the largest float
      {R"({"speed": 1e39})", "speed: 1e+39 is outside"},
      {R"({"speed": -1e39})", "speed: -1e+39 is outside"},
      {R"({"exact": 1e300})", nullptr},
      {R"({"at": {"x": 1, "y": 1e39}})", "at.y: 1e+39 is outside"},
      {R"({"at": [0, 0, -1e39]})", "at[2]: -1e+39 is outside"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    for (const std::string& error : ReadBothWays(c.text)) {
      if (!c.refusedAt)
        EXPECT_EQ(error, "");
      else
        EXPECT_NE(error.find(c.refusedAt), std::string::npos) << error;
    }
  }
  Numbers n;
  // Rounding comes with the range check: 254.6 becomes 255, the largest value the byte can hold,
  // and -7.5 goes to -8, not -7.
  ReadBothWays(R"({"count": 2.5, "big": -7.5, "small": 254.6})", &n);
  EXPECT_EQ(n.count, 3) << "a fraction rounds half away from zero";
  EXPECT_EQ(n.big, -8);
  EXPECT_EQ(n.small, 255);
}

TEST(OutsideText, TheTextReaderTellsTheLineOfARefusedValue) {
  // The expected 3:3 is where the key "speed" starts, after two spaces; the number itself begins
  // at column 12.
  const std::string text = "{\n  \"count\": 1,\n  \"speed\": 1e39\n}";
  try {
    engine::FromJsonText<Numbers>(text, "n.json");
    ADD_FAILURE() << "1e39 read into a float";
  } catch (const FieldError& e) {
    EXPECT_NE(std::string(e.what()).find("(at 3:3)"), std::string::npos) << e.what();
  }
}

TEST(OutsideText, AReaderThatAsksHoldsNumbersToTheTypeAndSaysSo) {
  std::vector<std::string> held;
  engine::ReadContext ctx("n.json");
  // Setting this callback turns refusal into clamping: the reader stores the nearest value the
  // type can hold, reports path and reason here, and goes on to the next field.
  ctx.holdOutOfRange = [&](const std::string& path, const std::string& what) { held.push_back(path + ": " + what); };
  Numbers n;
  engine::ReadFields(Json::parse(R"({"count": 2147483648, "small": -3, "speed": -1e39})"), n, ctx);
  EXPECT_EQ(n.count, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(n.small, 0);
  // lowest() is the most negative float; min() would be the smallest positive one.
  EXPECT_EQ(n.speed, std::numeric_limits<float>::lowest());
  ASSERT_EQ(held.size(), 3u);
  // `count` comes first both in the JSON and in Fields, so its notice is the first entry.
  EXPECT_EQ(held[0], "count: 2147483648 is outside -2147483648 .. 2147483647, held to 2147483647");
}

TEST(OutsideText, OtherFaultsOfAReaderLeaveAsAFieldErrorNamingTheFile) {
  try {
    // Asking a number for a string throws the JSON library's own type error, which ReadOutsideText
    // must turn into a FieldError; the catch below takes no other type.
    engine::ReadOutsideText("t.json", [] { return Json::parse("5").get<std::string>(); });
    ADD_FAILURE();
  } catch (const FieldError& e) {
    // rfind with start 0 can match at the very beginning only, so this checks that the message
    // starts with the file name.
    EXPECT_EQ(std::string(e.what()).rfind("t.json: ", 0), 0u) << e.what();
  }
  // A template whose plain keys hold the wrong kind.
  for (const char* text : {R"({"name": "X", "objects": [], "name": 5})", R"({"name": "X", "rotation": 1e39})",
                           R"({"name": "X", "id": 4294967297})"}) {
    SCOPED_TRACE(text);
    // The first text gives "name" twice, a string and then a number, and the valid first one must
    // not hide the second. The others hold numbers too large for a float and for 32 bits.
    EXPECT_THROW(engine::TemplateAsset::FromText(text, "t.json"), FieldError);
  }
}

struct UnwritableCase {
  Json value;
  const char* expected;
};

TEST(OutsideText, TheWriterRefusesWhatNoReaderWouldTakeBack) {
  // JSON has no form for NaN or infinity. The paths show that the writer tracks where it is inside
  // nested objects and lists, and here the whole message is compared.
  const UnwritableCase cases[] = {
      {Json{{"a", {{"b", std::nan("")}}}}, "out.json: a.b: NaN cannot be written"},
      {Json{{"list", {1.0, std::numeric_limits<double>::infinity()}}},
       "out.json: list[1]: an infinity cannot be written"},
      {Json{{"name", std::string("\xfe")}}, "out.json: name: the text is not UTF-8"},
  };
  for (const UnwritableCase& c : cases) {
    try {
      engine::WriteJsonText(c.value, "out.json");
      ADD_FAILURE() << "written: " << c.expected;
    } catch (const FieldError& e) {
      EXPECT_EQ(std::string(e.what()), c.expected);
    }
  }
  EXPECT_EQ(engine::WriteJsonText(Json{{"a", 0.5}, {"b", "é"}}, "out.json"), R"({"a":0.5,"b":"é"})");
}

struct Utf8Case {
  std::string in;
  std::string out;
};

TEST(OutsideText, BadUtf8BecomesTheReplacementCharacter) {
  const std::string r = "\xEF\xBF\xBD";
  // Each bad byte gets its own mark: the cut-off E2 82 gives two, the surrogate three. The literal
  // "a\xFE" is split before "b" because a hex escape takes every hex digit that follows, and b is
  // one.
  const Utf8Case cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE"},
      {"a\xFE"
       "b",
       "a" + r + "b"},
      {"cut \xE2\x82", "cut " + r + r},
      {"overlong \xC0\xAF", "overlong " + r + r},
      {"surrogate \xED\xA0\x80", "surrogate " + r + r + r},
      {"past the top \xF4\x90\x80\x80", "past the top " + r + r + r + r},
  };
  for (const Utf8Case& c : cases) EXPECT_EQ(engine::ValidUtf8(c.in), c.out) << c.in;
}

TEST(OutsideText, TheLogAndTheTraceHoldOnlyValidUtf8AndNoDataFolder) {
  testing_support::TempDataDir dir;
  const std::string traceFile = engine::Files::Combine(dir.path(), "trace.jsonl");
  ASSERT_TRUE(engine::Trace::Open(traceFile));
  engine::Trace::HidePath(dir.path(), "<data>");
  engine::Debug::Capture capture;
  engine::Debug::Log("bad \xfe byte");
  engine::Trace::Emit("log", {{"text", "Save Game Complete! " + dir.path()}});
  engine::Trace::Emit("log", {{"text", "kept as " + dir.path() + "/data.bin.corrupt-1 and " + dir.path() + "x"}});
  engine::Trace::Emit("raw", {{"text", std::string("\xfe")}});
  // Closed before the file is read back, so that all three lines are in it.
  engine::Trace::Close();
  // The hidden path is static state of Trace and would otherwise carry over into later tests.
  engine::Trace::HidePath({}, {});

  EXPECT_EQ(capture.lines().at(0).text, "bad \xEF\xBF\xBD byte");
  const std::string text = *engine::Files::ReadAllText(traceFile);
  std::vector<Json> lines;
  size_t from = 0;
  // Takes up to each newline; a last line without one would be left out and show in the count
  // below.
  for (size_t end = text.find('\n'); end != std::string::npos; from = end + 1, end = text.find('\n', from))
    lines.push_back(Json::parse(text.substr(from, end - from)));  // strict: throws on bad UTF-8
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["text"], "Save Game Complete! <data>");
  EXPECT_EQ(lines[1]["text"], "kept as <data>/data.bin.corrupt-1 and " + dir.path() + "x")
      << "only the folder itself, not a longer name that starts the same";
  EXPECT_EQ(lines[2]["text"], "\xEF\xBF\xBD");
}

struct ScriptCase {
  const char* line;
  const char* expected;  // in the error, after the line number
};

TEST(OutsideText, ScriptedInputRefusesBadNumbersWithTheLineNumber) {
  // Frame numbers are plain digits within range, so exponents, trailing letters and signs fail.
  // Coordinates must be finite floats with nothing after them: nan, inf, 1e39 and 10px are
  // refused.
  const ScriptCase cases[] = {
      {"1e5 press Jump", "in.txt:2: expected a frame number"},
      {"12abc press Jump", "in.txt:2: expected a frame number"},
      {"99999999999 press Jump", "in.txt:2: expected a frame number"},
      {"-3 press Jump", "in.txt:2: expected a frame number"},
      {"5 tap nan 3", "in.txt:2: expected tap X Y"},
      {"5 tap 1e39 0", "in.txt:2: expected tap X Y"},
      {"5 tap 10 inf", "in.txt:2: expected tap X Y"},
      {"5 tap 10", "in.txt:2: expected tap X Y"},
      {"5 tap 10px 3", "in.txt:2: expected tap X Y"},
  };
  for (const ScriptCase& c : cases) {
    try {
      engine::ParseInputScript(std::string("# first line\n") + c.line + "\n", "in.txt");
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  // Coordinates, unlike frame numbers, may be fractional or negative. Both values are exact in a
  // float, so they can be compared with EXPECT_EQ.
  const auto events = engine::ParseInputScript("5 tap 10.5 -3\n7 press Jump\n", "in.txt");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].x, 10.5f);
  EXPECT_EQ(events[0].y, -3.0f);
}

}  // namespace

namespace {

TEST(OutsideText, AnSvgSizeNoTextureHoldsIsRefused) {
  // The third text has no width or height, so its size comes from the viewBox, which must pass the
  // same limits.
  for (const char* svg : {R"(<svg width="1e39" height="4">)", R"(<svg width="nan" height="4">)",
                          R"(<svg viewBox="0 0 100000 4">)", R"(<svg width="-3" height="4">)"}) {
    SCOPED_TRACE(svg);
    EXPECT_THROW(engine::Sprite::FromData("odd.svg", svg, engine::Sprite::Format::Svg), FieldError);
  }
  // The third viewBox number is the width. The text ends after the opening tag, which is enough
  // for a size.
  EXPECT_EQ(engine::Sprite::FromData("fine.svg", R"(<svg viewBox="0 0 64 32">)", engine::Sprite::Format::Svg)->width(),
            64);
}

}  // namespace
