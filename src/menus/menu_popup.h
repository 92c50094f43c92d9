#pragma once
// A menu of the start scene: a popup that is shown and hidden again (never destroyed), names no
// default button and traces its showing as a menu, {"event":"menu",...}, not as a popup. What
// the back key presses while it is in front is its BackButton.

#include <string_view>

#include "menus/menu_trace.h"
#include "popups/popup_base.h"

namespace quillbox {

class MenuPopup : public Popup<> {
 public:
  MenuPopup() { hideOnClose = true; }

 protected:
  // The name its trace lines carry.
  virtual std::string_view MenuName() const = 0;

  // Derived menus that override them call them first.
  void OnEnable() override {
    PopupBase::OnEnable();
    TraceMenu(MenuName(), true);
  }
  void OnDisable() override {
    PopupBase::OnDisable();
    TraceMenu(MenuName(), false);
  }
};

}  // namespace quillbox
