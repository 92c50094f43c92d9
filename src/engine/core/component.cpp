/*
 * Passes a component's requests on to the World of the object it is attached to, which is reached
 * through gameObject_, so Internal_Attach must have run before any of these methods is called.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace engine {

World& Component::world() const { return gameObject_->world(); }

void Component::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  // Told after the flag is stored, so whatever the World runs from here already reads the new
  // value.
  world().Internal_OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

unsigned Component::StartCoroutine(Routine routine, std::string name) {
  // An inactive object cannot run routines, as in every engine of this kind.
  if (!gameObject_->activeInHierarchy() || !IsAlive()) return 0;
  return world().routines().Start(*this, std::move(routine), std::move(name));
}
void Component::StopCoroutine(const std::string& name) { world().routines().Stop(*this, name); }
void Component::StopCoroutine(unsigned id) { world().routines().StopId(*this, id); }
void Component::StopAllCoroutines() { world().routines().StopAll(*this); }
bool Component::IsCoroutineRunning(const std::string& name) const { return world().routines().IsRunning(*this, name); }

}  // namespace engine
