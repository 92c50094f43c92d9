#pragma once
// A whole-seconds count shown in a text: down from a start value to zero, or up from zero to a
// target, one step a second of game time, calling its time-out when the count ends.

#include <cstdint>
#include <string>

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/text.h"

namespace quillbox {

class TimeCountDown : public engine::Component {
  QB_COMPONENT(TimeCountDown, engine::Component)

 public:
  // Authored.
  engine::Ref<engine::Text> timeCount;

  // Run time.
  bool isNotCountDown = false;  // counting up
  std::int32_t counter = 0;     // the value shown
  std::int32_t totalTime = 0;   // start value down, target up
  engine::Callback<> saveOnTimeOut;
  // Called with the value shown, when the count starts and at each step after it.
  engine::Callback<std::int32_t> OnShowCount;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, timeCount);
  }

  // Shows timeT and counts down; "0" (or below, from a start of 0) calls onTimeOut.
  void StartCountDown(std::int32_t timeT, engine::Callback<> onTimeOut) {
    StartTime(false, timeT, std::move(onTimeOut));
  }
  // Shows 0 and counts up; reaching timeT (or passing it, from a target of 0) calls onTimeOut.
  void StartCount(std::int32_t timeT, engine::Callback<> onTimeOut) { StartTime(true, timeT, std::move(onTimeOut)); }
  void StartTime(bool isNotCountDownTime, std::int32_t timeT, engine::Callback<> onTimeOut);
  // No further step and no time-out.
  void StopTimeCount();
  void ForceSetText(std::string str);

  static constexpr const char* ROUTINE_COUNT = "Count";
  static constexpr const char* ROUTINE_COUNT_DOWN = "CountDown";

 private:
  void Show();
  engine::Routine Tick();
};

}  // namespace quillbox
