/*
 * Draws the ad test overlay: a smoothed frame rate in the lower right corner and a grid of buttons
 * that call GoogleAdsManager. Awake subscribes OnGUI to the debug GUI event and OnDestroy drops
 * that subscription, so the captured `this` is not called after the component is gone. Update
 * keeps the smoothed frame time that FpsText turns into the label.
 */
#include "editor/test_overlays.h"

#include <imgui.h>

#include <cmath>
#include <functional>

#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "engine/ui/debug_gui.h"
#include "gameplay/scene_managers.h"
#include "services/google_ads_manager.h"

namespace quillbox {

void TestManager::Awake() {
  gui_ = engine::DebugGui::onGui().Subscribe([this] { OnGUI(); });
}

void TestManager::OnDestroy() { gui_.Reset(); }

// Moves a tenth of the way to the newest frame time, so one slow frame barely shows. From 0,
// frames of 0.02 s give 0.002, then 0.0038, and close in on 0.02. Unscaled time keeps a changed
// time scale out of the figure.
void TestManager::Update() { deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f; }

std::string TestManager::FpsText() const {
  // Before the first Update deltaTime is 0, and the label reads "0 fps" instead of dividing by
  // zero. A deltaTime of 0.03 gives 33.3, shown as "33 fps".
  const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0;
  return std::to_string(static_cast<long long>(std::lround(fps))) + " fps";
}

void TestManager::OnGUI() {
  // The subscription lasts until OnDestroy, so a disabled component is still called and has to
  // stop here.
  if (!isActiveAndEnabled()) return;
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  const float labelSize = static_cast<float>(static_cast<int>(h * 0.06f));
  const std::string fps = FpsText();
  const ImVec2 size = ImGui::GetFont()->CalcTextSizeA(labelSize, FLT_MAX, 0, fps.c_str());
  draw->AddText(ImGui::GetFont(), labelSize, ImVec2(w - size.x, h - size.y), IM_COL32(0, 0, 128, 255), fps.c_str());

  struct Entry {
    const char* label;
    float x, y;
    void (GoogleAdsManager::*action)();
  };
  // Positions are fractions of the screen. An entry with a null action takes arguments or needs
  // its own call, and is picked by its label text further down, so a changed label must be changed
  // there too.
  static const Entry kButtons[] = {
      {"Request\nBanner", 0.1f, 0.225f, &GoogleAdsManager::RequestBanner},
      {"Destroy\nBanner", 0.55f, 0.225f, &GoogleAdsManager::DestroyBanner},
      {"Request\nInterstitial", 0.1f, 0.4f, &GoogleAdsManager::RequestInterstitial},
      {"Show\nInterstitial", 0.1f, 0.575f, nullptr},
      {"Request\nAdColony", 0.1f, 0.75f, nullptr},
      {"Play\nAdColony", 0.55f, 0.75f, nullptr},
      {"Request\nRewarded Video", 0.55f, 0.4f, &GoogleAdsManager::RequestRewardBasedVideo},
      {"Show\nRewarded Video", 0.55f, 0.575f, nullptr},
  };
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(w, h));
  ImGui::Begin("TestManager", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  const float buttonSize = static_cast<float>(static_cast<int>(w * 0.035f));
  for (const Entry& b : kButtons) {
    ImGui::SetCursorPos(ImVec2(b.x * w, b.y * h));
    GoogleAdsManager* ads = GoogleAdsManager::HasInstance() ? GoogleAdsManager::Instance() : nullptr;
    // "##" keeps the text out of the button but in its ImGui id, which is therefore different for
    // each entry.
    const bool pressed = ImGui::Button((std::string("##") + b.label).c_str(), ImVec2(0.35f * w, 0.15f * h));
    // The label at the overlay's own size, centred, line by line.
    const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    const ImVec2 text = ImGui::GetFont()->CalcTextSizeA(buttonSize, FLT_MAX, 0, b.label);
    ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), buttonSize,
                                        ImVec2((lo.x + hi.x - text.x) * 0.5f, (lo.y + hi.y - text.y) * 0.5f),
                                        IM_COL32(20, 30, 60, 255), b.label);
    if (pressed && ads) {
      // The stand-ins of the ads: the show buttons show what has loaded.
      if (b.action)
        (ads->*b.action)();
      else if (std::string_view(b.label) == "Show\nInterstitial")
        ads->ShowInterstitial();
      else if (std::string_view(b.label) == "Show\nRewarded Video")
        ads->ShowRewardBasedVideo({}, {});
    }
    std::string path = std::string("TestManager/") + b.label;
    // The tracked name is one line: "Request\nBanner" becomes "TestManager/Request Banner".
    std::replace(path.begin(), path.end(), '\n', ' ');
    engine::DebugGui::TrackItem(path);
  }
  ImGui::End();
}

void TestScene::ClickButtonStart() { SceneManagers::SwitchScene(TypeNameScene::Start); }

}  // namespace quillbox
