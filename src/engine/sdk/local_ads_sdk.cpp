/*
 * Plays the part of a mobile ads SDK with placeholder ads built from the engine's own UI. Ads()
 * creates the SDK on first use, and the ad objects it hands out share one settings block and
 * request counter. LoadAd goes through AnswerRequest, which posts a delayed answer to
 * MainThreadQueue. Show then opens a full-screen panel or a banner strip, and a panel reports back
 * through callbacks that the ad object turns into events. Answers and panels can outlive the ad
 * object that started them, so their callbacks check its alive token before touching it.
 */
#include "engine/sdk/local_ads_sdk.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/base/log.h"
#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/trace.h"
#include "engine/sdk/main_thread_queue.h"
#include "engine/serialization/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// OpenPanel finds an older panel by this name, and so does LocalAdsSdk::Panel, so the name must
// stay the same in all three places.
constexpr const char* kPanelName = "AdPanel";
constexpr int kPanelSortingOrder = 30000;  // over every interface of the game

// A token the posted completions of one ad object check: the object may be destroyed (a new
// interstitial replaces the old one) before its request answers.
using AliveToken = std::shared_ptr<bool>;
// Both tests matter: the lock fails once the ad object and its token are freed, while the flag
// turns false when Destroy() was called on an object that still exists.
bool Alive(const std::weak_ptr<bool>& token) {
  const auto alive = token.lock();
  return alive && *alive;
}

void TraceAd(const char* kind, const char* event) { Trace::Emit("ad", {{"kind", kind}, {"step", event}}); }

}  // namespace

// What the ad objects share with the SDK.
struct LocalAdsSdk::Shared {
  // Read at each request and each showing, so a change made through LocalAdsSdk::settings() counts
  // from the next one on.
  LocalAdsSettings settings;
  // One count for banners, interstitials and rewarded videos together.
  int requests = 0;
  std::string appId;
  bool initialized = false;
};

namespace {

// How a request answers, the same for every kind of ad.
void AnswerRequest(LocalAdsSdk::Shared& shared, const char* kind, const AliveToken& alive, AdEvents& events,
                   bool& loading, bool& loaded) {
  // Counted when the request is made, so a request whose ad object is destroyed before the answer
  // still counts.
  ++shared.requests;
  loading = true;
  // A new request gives up an ad that was loaded before; nothing can be shown until the new answer
  // arrives.
  loaded = false;
  TraceAd(kind, "request");
  const LocalAdsSettings& s = shared.settings;
  const bool fills = s.mode != AdFillMode::NoFill;
  // The mode is fixed here, at request time. Slow still fills, only after slowLoadSeconds, while
  // NoFill waits the usual loadSeconds and then reports failure.
  const float seconds = s.mode == AdFillMode::Slow ? s.slowLoadSeconds : s.loadSeconds;
  // The queue holds only a weak token. The references captured below point into the ad object, so
  // nothing may be read through them before the token has been checked.
  std::weak_ptr<bool> weak = alive;
  MainThreadQueue::PostAfter(seconds, [weak, kind, fills, &events, &loading, &loaded] {
    if (!Alive(weak)) return;  // the ad object went before its answer
    // The flags are settled before the event is raised, so a handler for `loaded` can call Show()
    // straight away.
    loading = false;
    loaded = fills;
    TraceAd(kind, fills ? "loaded" : "failed");
    if (fills)
      events.loaded.Invoke();
    else
      events.failedToLoad.Invoke("No fill");
  });
}

// The full-screen placeholder: counts down on unscaled time, so a popup that stops game time does
// not stop the ad.
class LocalAdPanel : public Component {
  QB_COMPONENT(LocalAdPanel, Component)

 public:
  bool rewarded = false;
  float remaining = 0;
  float closeAfterReward = 0.5f;
  Ref<Text> countdown;
  std::function<void()> onReward;  // the SDK's side; the panel owns no game code
  std::function<void()> onClosed;

  // Reached from both the close button and the countdown; closed_ lets the first one through, so
  // onClosed runs once. That callback is read after Destroy, which relies on Destroy leaving the
  // component in place for the rest of this call.
  void Close() {
    if (closed_) return;
    closed_ = true;
    world().Destroy(&gameObject());
    if (onClosed) onClosed();
  }

 protected:
  // An interstitial counts down once and closes. A rewarded ad counts down twice: first to the
  // reward, then through closeAfterReward so that the player can read the message. With 5 and 0.5
  // seconds the reward comes after about 5 seconds and the close about half a second later.
  void Update() override {
    if (closed_) return;
    remaining -= Time::unscaledDeltaTime();
    if (remaining > 0) {
      // Rounded up, so 4.2 seconds left reads "5" and the text doesn't show 0 while time remains.
      if (countdown)
        countdown->SetText(std::string(rewarded ? "Reward in " : "Closes in ") +
                           std::to_string(static_cast<int>(std::ceil(remaining))));
      return;
    }
    if (rewarded && !granted_) {
      // Set before the callback runs, so the reward is given once and the next time the countdown
      // ends it leads to Close().
      granted_ = true;
      if (countdown) countdown->SetText("Reward earned!");
      if (onReward) onReward();
      remaining = closeAfterReward;
      return;
    }
    Close();
  }

 private:
  bool granted_ = false;
  bool closed_ = false;
};

// A null parent makes a root object. Anchors are given as fractions of the parent: OpenPanel's
// card has both at its centre, while the shade spans it from 0 to 1.
RectTransform* AddRect(World& world, GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                       Vector2 size, Vector2 position) {
  GameObject* g = world.CreateGameObject(name, parent ? &parent->transform() : nullptr);
  auto* rt = g->AddComponent<RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

Text* AddText(World& world, GameObject* parent, const char* name, Vector2 position, Vector2 size, int fontSize,
              std::string text, Color color) {
  RectTransform* rt = AddRect(world, parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
  auto* t = rt->gameObject().AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->bold = true;
  t->alignment = TextAnchor::MiddleCenter;
  t->wrap = false;
  t->color = color;
  // Labels take no touches. The "X" lies on top of the close button and would otherwise stand
  // between the player and the button.
  t->raycastTarget = false;
  return t;
}

// Builds the panel and returns it without callbacks; the caller sets onReward and onClosed right
// after, before the panel's countdown can end. Returns null when there is no current world to
// build in.
LocalAdPanel* OpenPanel(bool rewarded, float seconds, float closeAfterReward) {
  World* world = World::Current();
  if (!world) return nullptr;
  // Removed at once rather than later, so two objects never carry the panel's name when the new
  // one is created.
  if (GameObject* old = world->Find(kPanelName)) world->DestroyImmediate(old);
  GameObject* root = world->CreateGameObject(kPanelName);
  // The ad must last through a scene change, or its closing would never be reported to the game.
  world->DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kPanelSortingOrder;
  // The shade takes every touch meant for the game underneath.
  RectTransform* shade = AddRect(*world, root, "shade", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  shade->gameObject().AddComponent<Image>()->color = Color(0.06f, 0.07f, 0.12f, 0.96f);
  RectTransform* card = AddRect(*world, root, "card", {0.5f, 0.5f}, {0.5f, 0.5f}, {1100, 620}, {0, 0});
  card->gameObject().AddComponent<Image>()->color = Color(0.93f, 0.93f, 0.96f, 1);
  GameObject* c = &card->gameObject();
  AddText(*world, c, "title", {0, 210}, {1000, 110}, 84, "ADVERTISEMENT", Color(0.15f, 0.16f, 0.3f));
  AddText(*world, c, "kind", {0, 110}, {1000, 60}, 44, rewarded ? "Rewarded video" : "Interstitial",
          Color(0.35f, 0.36f, 0.5f));
  AddText(*world, c, "note", {0, 30}, {1000, 50}, 34, "Placeholder: no real ad is shown in this build",
          Color(0.45f, 0.45f, 0.55f));
  // Starts empty; the panel's first Update writes the text.
  Text* countdown = AddText(*world, c, "countdown", {0, -110}, {1000, 90}, 64, "", Color(0.85f, 0.35f, 0.1f));
  RectTransform* close = AddRect(*world, root, "close", {1, 1}, {1, 1}, {130, 130}, {-90, -90});
  close->gameObject().AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.25f, 1);
  AddText(*world, &close->gameObject(), "x", {0, 0}, {130, 130}, 72, "X", Color::white());
  auto* button = close->gameObject().AddComponent<Button>();
  auto* panel = root->AddComponent<LocalAdPanel>();
  panel->rewarded = rewarded;
  // The panel copies its times, so changing the settings doesn't affect an ad already on screen.
  panel->remaining = seconds;
  panel->closeAfterReward = closeAfterReward;
  panel->countdown = Ref<Text>(countdown);
  // The button works from the start and doesn't wait for the countdown. Closing a rewarded ad
  // before it has run out raises `closed` without `rewarded`.
  button->onClick.AddListener(Bind(panel, [panel] { panel->Close(); }));
  return panel;
}

// A banner that stays on screen while the game runs. Unlike the full-screen ads it has no
// countdown and reports no opening or closing.
class LocalBannerView final : public BannerView {
 public:
  LocalBannerView(std::shared_ptr<LocalAdsSdk::Shared> shared, AdPosition position)
      : shared_(std::move(shared)), position_(position) {}
  ~LocalBannerView() override { Destroy(); }
  void LoadAd(const AdRequest&) override {
    if (destroyed_) return;
    AnswerRequest(*shared_, "banner", alive_, events, loading_, loaded_);
  }
  void Show() override {
    if (destroyed_ || !loaded_ || strip_) return;
    World* world = World::Current();
    if (!world) return;
    GameObject* root = world->CreateGameObject("AdBanner");
    world->DontDestroyOnLoad(root);
    // One below the full-screen panel, so an interstitial or rewarded ad covers the banner.
    root->AddComponent<Canvas>()->sortingOrder = kPanelSortingOrder - 1;
    // Only top or bottom is told apart. The left and right variants are centred too, since the
    // anchor's x is fixed at 0.5, and Center ends up at the bottom. The offset of 45 is half the
    // bar's height of 90, which keeps a bar placed by its centre flush with the edge.
    const bool top =
        position_ == AdPosition::Top || position_ == AdPosition::TopLeft || position_ == AdPosition::TopRight;
    RectTransform* bar = AddRect(*world, root, "bar", {0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f}, {960, 90},
                                 {0, top ? -45.0f : 45.0f});
    bar->gameObject().AddComponent<Image>()->color = Color(0.93f, 0.93f, 0.96f, 0.95f);
    AddText(*world, &bar->gameObject(), "label", {0, 0}, {940, 80}, 36, "Advertisement (placeholder banner)",
            Color(0.15f, 0.16f, 0.3f));
    strip_ = Ref<GameObject>(root);
  }
  void Hide() override {
    if (strip_) strip_->SetActive(false);
  }
  // Also called by the destructor, so it must bear being called twice. Clearing the token silences
  // a request that hasn't answered yet.
  void Destroy() override {
    if (destroyed_) return;
    destroyed_ = true;
    *alive_ = false;
    // Uses the strip's own world, which need not be the current one by now. The test skips a strip
    // that was never made or is already gone.
    if (strip_) strip_->world().Destroy(strip_.Get());
  }

 private:
  std::shared_ptr<LocalAdsSdk::Shared> shared_;
  AdPosition position_;
  // Only this object owns the token; the callbacks hold weak ones, so it ends with the object.
  AliveToken alive_ = std::make_shared<bool>(true);
  Ref<GameObject> strip_;
  bool loading_ = false, loaded_ = false, destroyed_ = false;
};

// Each load allows one showing. Destroying the ad while its panel is open silences the events, but
// the panel itself stays until it closes.
class LocalInterstitial final : public InterstitialAd {
 public:
  explicit LocalInterstitial(std::shared_ptr<LocalAdsSdk::Shared> shared) : shared_(std::move(shared)) {}
  ~LocalInterstitial() override { Destroy(); }
  void LoadAd(const AdRequest&) override {
    if (destroyed_) return;
    AnswerRequest(*shared_, "interstitial", alive_, events, loading_, loaded_);
  }
  bool IsLoaded() const override { return loaded_ && !destroyed_; }
  bool IsLoading() const override { return loading_ && !destroyed_; }
  void Show() override {
    if (!IsLoaded()) return;
    loaded_ = false;  // one showing per load
    TraceAd("interstitial", "show");
    // The last argument is the pause after a reward, which an ad without one never reaches.
    LocalAdPanel* panel = OpenPanel(false, shared_->settings.interstitialSeconds, 0);
    if (!panel) return;
    std::weak_ptr<bool> weak = alive_;
    // The panel belongs to the world and may close after this ad object is gone, so `this` is used
    // only behind the token check.
    panel->onClosed = [this, weak] {
      if (!Alive(weak)) return;
      TraceAd("interstitial", "closed");
      events.closed.Invoke();
    };
    // Handed to the queue rather than raised inside Show(), so the caller can finish its own work
    // before its handlers run.
    MainThreadQueue::Post([this, weak] {
      if (Alive(weak)) events.opening.Invoke();
    });
  }
  void Destroy() override {
    if (destroyed_) return;
    destroyed_ = true;
    *alive_ = false;
  }

 private:
  std::shared_ptr<LocalAdsSdk::Shared> shared_;
  AliveToken alive_ = std::make_shared<bool>(true);
  bool loading_ = false, loaded_ = false, destroyed_ = false;
};

// The SDK keeps one of these for its whole life, so there is no Destroy() and the token falls only
// in the destructor. The ad unit id passed to LoadAd makes no difference.
class LocalRewardedVideo : public RewardedVideoAd {
 public:
  explicit LocalRewardedVideo(std::shared_ptr<LocalAdsSdk::Shared> shared) : shared_(std::move(shared)) {}
  ~LocalRewardedVideo() override { *alive_ = false; }
  void LoadAd(const AdRequest&, const std::string&) override {
    AnswerRequest(*shared_, "rewarded", alive_, events, loading_, loaded_);
  }
  bool IsLoaded() const override { return loaded_; }
  bool IsLoading() const override { return loading_; }
  void Show() override {
    if (!loaded_) return;
    loaded_ = false;
    TraceAd("rewarded", "show");
    const LocalAdsSettings& s = shared_->settings;
    LocalAdPanel* panel = OpenPanel(true, s.rewardSeconds, s.closeAfterRewardSeconds);
    if (!panel) return;
    std::weak_ptr<bool> weak = alive_;
    // Copied when the ad opens, so the player gets the reward that was set then, even if the
    // settings change while it plays.
    const AdReward reward{s.rewardType, s.rewardAmount};
    panel->onReward = [this, weak, reward] {
      if (!Alive(weak)) return;
      TraceAd("rewarded", "rewarded");
      rewarded.Invoke(reward);
    };
    // The panel calls onReward before it closes itself, which keeps `rewarded` ahead of `closed`.
    panel->onClosed = [this, weak] {
      if (!Alive(weak)) return;
      TraceAd("rewarded", "closed");
      events.closed.Invoke();
    };
    // One posted call raises both events, so `opening` comes before `started` with nothing else
    // from the queue in between.
    MainThreadQueue::Post([this, weak] {
      if (!Alive(weak)) return;
      events.opening.Invoke();
      started.Invoke();
    });
  }

 private:
  std::shared_ptr<LocalAdsSdk::Shared> shared_;
  AliveToken alive_ = std::make_shared<bool>(true);
  bool loading_ = false, loaded_ = false;
};

}  // namespace

// The match is exact, capitals included. On false `out` is left alone, so FromJsonText keeps the
// default mode.
bool LocalAdsSettings::ParseMode(std::string_view text, AdFillMode& out) {
  if (text == "fill")
    out = AdFillMode::Fill;
  else if (text == "nofill")
    out = AdFillMode::NoFill;
  else if (text == "slow")
    out = AdFillMode::Slow;
  else
    return false;
  return true;
}

const char* LocalAdsSettings::ModeName(AdFillMode mode) {
  switch (mode) {
    case AdFillMode::Fill:
      return "fill";
    case AdFillMode::NoFill:
      return "nofill";
    case AdFillMode::Slow:
      return "slow";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "fill";
}

// Text that can't be parsed, or isn't an object, gives the defaults and one error. Otherwise each
// field stands alone: a bad one is noted and keeps its default while the others are still read. A
// caller must therefore look at `error`, not just the result.
LocalAdsSettings LocalAdsSettings::FromJsonText(const std::string& text, const std::string& source,
                                                std::string& error) {
  LocalAdsSettings s;
  error.clear();
  Json j;
  try {
    j = ReadOutsideText(source, [&] { return ParseJson(text, source); });
  } catch (const FieldError& e) {
    error = e.what();
    return s;
  }
  if (!j.is_object()) {
    error = source + ": expected an object";
    return s;
  }
  // Joins the complaints into one line. With source "a.json", a bad mode and a bad reward type
  // give "a.json: mode: expected fill, nofill or slow; a.json: rewardType: expected text".
  auto note = [&](const std::string& what) { error += (error.empty() ? "" : "; ") + source + ": " + what; };
  // The parser ends the text at a NUL byte: whatever follows is not read, which must be said.
  if (const size_t nul = text.find('\0'); nul != std::string::npos)
    note("the text after the NUL byte at byte " + std::to_string(nul) + " is ignored");
  if (auto it = j.find("mode"); it != j.end()) {
    if (!it->is_string() || !ParseMode(it->get<std::string>(), s.mode)) note("mode: expected fill, nofill or slow");
  }
  // A missing key keeps the default silently. Both limits are allowed, so 0 passes and 3601 is
  // noted and ignored. The range test is written as a negated "inside" so that NaN, which fails
  // every comparison, is refused too.
  auto seconds = [&](const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number() || !(it->get<double>() >= 0 && it->get<double>() <= 3600)) {
      note(std::string(key) + ": expected seconds from 0 to 3600");
      return;
    }
    out = it->get<float>();
  };
  seconds("loadSeconds", s.loadSeconds);
  seconds("slowLoadSeconds", s.slowLoadSeconds);
  seconds("interstitialSeconds", s.interstitialSeconds);
  seconds("rewardSeconds", s.rewardSeconds);
  if (auto it = j.find("rewardType"); it != j.end()) {
    if (it->is_string())
      s.rewardType = it->get<std::string>();
    else
      note("rewardType: expected text");
  }
  if (auto it = j.find("rewardAmount"); it != j.end()) {
    // Zero is a valid amount, and fractions are kept because the amount is a double.
    if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 1e6)
      s.rewardAmount = it->get<double>();
    else
      note("rewardAmount: expected a number from 0 to 1000000");
  }
  return s;
}

// Ads() copies these when it creates the local SDK. Changing them later has no effect on the SDK
// in use; change that one through settings().
LocalAdsSettings& LocalAdsSdk::DefaultSettings() {
  static LocalAdsSettings settings;
  return settings;
}

// The ad objects hold shared ownership of this state, so a banner or interstitial may outlive the
// SDK that made it.
LocalAdsSdk::LocalAdsSdk(LocalAdsSettings settings) : shared_(std::make_shared<Shared>()) {
  shared_->settings = std::move(settings);
  rewarded_ = std::make_unique<LocalRewardedVideo>(shared_);
}

LocalAdsSdk::~LocalAdsSdk() = default;

LocalAdsSettings& LocalAdsSdk::settings() { return shared_->settings; }

void LocalAdsSdk::SetiOSAppPauseOnBackground(bool) {}

// Starts nothing: it records the id and traces the current mode. The mode itself is read afresh at
// each request.
void LocalAdsSdk::Initialize(const std::string& appId) {
  shared_->appId = appId;
  shared_->initialized = true;
  Trace::Emit("ad",
              {{"kind", "sdk"}, {"step", "initialize"}, {"mode", LocalAdsSettings::ModeName(shared_->settings.mode)}});
}

// The ad unit id and the size don't matter here; banners differ only in position. The caller owns
// the view, and letting go of it takes the strip down.
std::unique_ptr<BannerView> LocalAdsSdk::CreateBannerView(const std::string&, AdSize, AdPosition position) {
  return std::make_unique<LocalBannerView>(shared_, position);
}

std::unique_ptr<InterstitialAd> LocalAdsSdk::CreateInterstitial(const std::string&) {
  return std::make_unique<LocalInterstitial>(shared_);
}

// The same object on each call, valid only as long as this SDK.
RewardedVideoAd& LocalAdsSdk::RewardBasedVideo() { return *rewarded_; }

int LocalAdsSdk::requestCount() const { return shared_->requests; }

const std::string& LocalAdsSdk::appId() const { return shared_->appId; }

GameObject* LocalAdsSdk::Panel(World& world) { return world.Find(kPanelName); }

// --- the SDK in use ---------------------------------------------------------------------------

namespace {
// Held in a function so that it exists whenever it is first asked for, even during the start-up of
// other static objects.
std::unique_ptr<AdsSdk>& Current() {
  static std::unique_ptr<AdsSdk> sdk;
  return sdk;
}
}  // namespace

AdsSdk& Ads() {
  auto& sdk = Current();
  if (!sdk) sdk = std::make_unique<LocalAdsSdk>(LocalAdsSdk::DefaultSettings());
  return *sdk;
}

// The SDK in use until now is destroyed here. References obtained earlier from Ads() or
// RewardBasedVideo() end with it and must be fetched again.
void SetAds(std::unique_ptr<AdsSdk> sdk) { Current() = std::move(sdk); }

}  // namespace engine
