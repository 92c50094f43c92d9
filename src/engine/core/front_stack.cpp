/*
 * Keeps one world's stack as a vector, bottom first, and answers questions by walking it from the
 * back. Open, Close and PressBack sweep out entries whose owners are gone, while the const lookups
 * just pass over them, so a dead entry may linger unseen until the next sweep. A disabled owner's
 * entry is skipped but never swept.
 */
#include "engine/core/front_stack.h"

#include <algorithm>
#include <utility>

#include "engine/core/component.h"

namespace engine {

void FrontStack::Forget(const Component* owner) {
  std::erase_if(entries_, [owner](const Entry& e) { return !e.owner || e.owner.Get() == owner; });
}

void FrontStack::Open(Component& owner, BackHandler onBack) {
  // Dropping the old entry first keeps one entry per owner: opening A, B, then A again leaves B,
  // A.
  Forget(&owner);
  entries_.push_back({Ref<Component>(&owner), std::move(onBack)});
}

void FrontStack::Close(const Component& owner) { Forget(&owner); }

bool FrontStack::IsOpen(const Component& owner) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner.Get() == &owner; });
}

const FrontStack::Entry* FrontStack::FrontEntry() const {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (const Component* owner = it->owner.Get(); owner && owner->isActiveAndEnabled()) return &*it;
  return nullptr;
}

Component* FrontStack::Front() const {
  const Entry* entry = FrontEntry();
  return entry ? entry->owner.Get() : nullptr;
}

Component* FrontStack::FindFromTop(const std::function<bool(const Component&)>& match) const {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (Component* owner = it->owner.Get(); owner && match(*owner)) return owner;
  return nullptr;
}

bool FrontStack::PressBack() {
  // Null matches no living owner, so this drops just the dead entries.
  Forget(nullptr);
  const Entry* entry = FrontEntry();
  if (!entry) return false;
  // The handler may open or close entries: call a copy.
  const BackHandler onBack = entry->onBack;
  if (onBack) onBack();
  return true;
}

}  // namespace engine
