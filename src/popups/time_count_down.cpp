/*
 * Runs one count at a time, up or down, as a named coroutine. StartTime stops the old count, sets
 * the shared counter and starts Tick, which steps and shows it each second until the end.
 */
#include "popups/time_count_down.h"

namespace quillbox {

void TimeCountDown::StartTime(bool isNotCountDownTime, std::int32_t timeT, engine::Callback<> onTimeOut) {
  // Must come before isNotCountDown changes: the flag still names the routine of the previous
  // count.
  StopTimeCount();
  isNotCountDown = isNotCountDownTime;
  totalTime = timeT;
  saveOnTimeOut = std::move(onTimeOut);
  counter = isNotCountDown ? 0 : timeT;
  StartCoroutine(Tick(), isNotCountDown ? ROUTINE_COUNT : ROUTINE_COUNT_DOWN);
  Show();
}

void TimeCountDown::StopTimeCount() { StopCoroutine(isNotCountDown ? ROUTINE_COUNT : ROUTINE_COUNT_DOWN); }

void TimeCountDown::ForceSetText(std::string str) {
  if (timeCount) timeCount->SetText(std::move(str));
}

void TimeCountDown::Show() {
  ForceSetText(std::to_string(counter));
  OnShowCount(counter);
}

engine::Routine TimeCountDown::Tick() {
  for (;;) {
    co_await engine::WaitForSeconds{1.0f};
    counter += isNotCountDown ? 1 : -1;
    Show();
    // Counting up to 3 shows 0, 1, 2, 3 and then times out; a start of 0 downwards shows 0, then
    // -1, and ends there.
    const bool goesOn = isNotCountDown ? counter < totalTime : counter > 0;
    if (goesOn) continue;
    saveOnTimeOut();
    co_return;
  }
}

}  // namespace quillbox
