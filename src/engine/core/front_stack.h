#pragma once
// What stands in front of one world, in the order it was opened: a scene's own layer at the
// bottom, then the menus and popups shown over it. Each entry belongs to a component and says
// what a back press does while it is in front. An entry lasts until its owner closes it or is
// destroyed; a disabled or hidden owner keeps its place but is passed over. The world owns its
// stack, so two worlds never see each other's entries.

#include <functional>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Component;

class FrontStack {
 public:
  using BackHandler = std::function<void()>;

  // Puts `owner` on top, or moves it there if it is open already, with what a back press
  // does while it is in front (nothing, when empty: the press is still taken).
  void Open(Component& owner, BackHandler onBack);
  void Close(const Component& owner);
  bool IsOpen(const Component& owner) const;

  // The owner of the entry opened last whose owner is alive, active and enabled, or null.
  Component* Front() const;
  // The owner nearest the top, alive, for which `match` holds, or null.
  Component* FindFromTop(const std::function<bool(const Component&)>& match) const;
  // Hands one back press to the entry in front. False when nothing is in front.
  bool PressBack();

 private:
  struct Entry {
    Ref<Component> owner;
    BackHandler onBack;
  };
  // Drops the entries whose owners are gone, and those of `owner`.
  void Forget(const Component* owner);
  const Entry* FrontEntry() const;

  std::vector<Entry> entries_;  // bottom first
};

}  // namespace engine
