#pragma once
// Popups built in code over a 1280x720 canvas: a yes/no popup whose "ok" button (its default)
// closes it with true.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui_test_scene.h"
#include "popups/popup_base.h"
#include "support/headless_world.h"

namespace popup_test {

class AnswerPopup : public quillbox::Popup<bool> {
  QB_COMPONENT(AnswerPopup, quillbox::Popup<bool>)

 public:
  engine::Ref<engine::Button> ok;

  // A choice made while the popup stays drawn (until its scene goes, say).
  void CloseButStayShown() { BeginClose(); }

 protected:
  void Start() override {
    PopupBase::Start();
    if (ok) ok->onClick.AddListener(engine::Bind(this, [this] { ClosePopup(true); }));
  }
};

struct PopupScene {
  struct Options {
    bool freezeTime = false;
    bool hideOnClose = false;
    bool withDefault = true;
  };

  PopupScene() { canvas = ui_test::MakeCanvas(w.world()); }

  // Opens a popup named `name` under `parent` (the canvas when null); its rectangle is set off
  // its parent's so that stretching shows. Every result it reports lands in `results`.
  AnswerPopup* Open(const char* name, Options options, engine::GameObject* parent = nullptr) {
    engine::RectTransform* rt =
        ui_test::MakeRect(w.world(), parent ? parent : canvas, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    engine::GameObject& g = rt->gameObject();
    rt->SetOffsetMin({40, 30});
    rt->SetOffsetMax({-40, -30});
    g.SetActive(false);  // fields first, then it opens
    auto* popup = g.AddComponent<AnswerPopup>();
    auto* button = ui_test::MakeRect(w.world(), &g, "ok", {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 150}, {0, 0});
    popup->ok = button->gameObject().AddComponent<engine::Button>();
    popup->freezeTime = options.freezeTime;
    popup->hideOnClose = options.hideOnClose;
    if (options.withDefault) popup->defaultButton = popup->ok;
    popup->OnClosePopup =
        engine::Bind(popup, [this, name](bool r) { results.push_back(std::string(name) + (r ? ": yes" : ": no")); });
    g.SetActive(true);
    return popup;
  }

  ui_test::ScreenSize screen{1280, 720};
  testing_support::HeadlessWorld w;
  engine::GameObject* canvas = nullptr;
  std::vector<std::string> results;
};

}  // namespace popup_test
