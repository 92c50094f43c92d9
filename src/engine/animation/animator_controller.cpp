/*
 * Turns controller JSON into an AnimatorController whose transitions and conditions refer to
 * states and parameters by index. FromJson reads in a fixed order: parameters, then state names,
 * then each state's contents, then the any-state transitions and the default state, so a name is
 * known before it is looked up. A bad entry throws through the ReadContext, which tracks the field
 * being read, and no partial controller is returned. The result holds no playback state; each
 * Animator builds its own from it.
 */
#include "engine/animation/animator_controller.h"

#include "engine/animation/content_reading.h"
#include "engine/serialization/fields.h"

namespace engine {

namespace {

using detail::ForEachObjectIn;
using detail::RequiredText;

// Needs all parameters and state names in the controller already. The failing branches push a
// field name without popping it, since Fail throws.
AnimatorController::Transition ReadTransition(const Json& j, const AnimatorController& c, ReadContext& ctx) {
  AnimatorController::Transition t;
  const std::string to = RequiredText(j, "to", ctx);
  t.to = c.FindState(to);
  if (t.to < 0) {
    ctx.Push("to");
    ctx.Fail("no state named '" + to + "'");
  }
  JsonFieldReader r(j, ctx);
  // The key's presence counts, not its value: "exitTime": 0 is an exit time too.
  t.hasExitTime = j.contains("exitTime");
  r("exitTime", t.exitTime);
  r("canTransitionToSelf", t.canTransitionToSelf);
  ForEachObjectIn(j, "conditions", ctx, false, [&](const Json& cj, size_t) {
    const std::string param = RequiredText(cj, "param", ctx);
    AnimatorController::Condition cond;
    cond.parameter = c.FindParameter(param);
    if (cond.parameter < 0) {
      ctx.Push("param");
      ctx.Fail("no parameter named '" + param + "'");
    }
    JsonFieldReader(cj, ctx)("value", cond.value);
    // The default value is true, so a trigger condition normally leaves "value" out; only a
    // written false ends up here.
    if (c.parameters[static_cast<size_t>(cond.parameter)].kind == AnimatorController::Parameter::Kind::Trigger &&
        !cond.value) {
      ctx.Push("value");
      ctx.Fail("a trigger condition holds while the trigger is set; it takes no false");
    }
    t.conditions.push_back(cond);
  });
  // With neither, it would fire at every step.
  if (t.conditions.empty() && !t.hasExitTime) ctx.Fail("a transition needs a condition or an exit time");
  return t;
}

// Keeps the registry entry and the raw fields rather than an instance, because every Animator
// creates and fills its own behaviours from them.
AnimatorController::Behaviour ReadBehaviour(const Json& j, ReadContext& ctx) {
  AnimatorController::Behaviour b;
  const std::string type = RequiredText(j, "type", ctx);
  b.type = StateBehaviourRegistry::Find(type);
  if (!b.type) {
    ctx.Push("type");
    ctx.Fail("no state behaviour type named '" + type + "'");
  }
  b.fields = j;
  // The type name selects the entry and is not one of the behaviour's own fields.
  b.fields.erase("type");
  // Read once now so that a bad field is reported when the controller loads.
  auto probe = b.type->create();
  b.type->read(*probe, b.fields, ctx);
  return b;
}

// A missing or null clip is valid and gives null, and the state then counts as 1 second long.
// Anything else must yield a clip or fail.
std::shared_ptr<const AnimationClip> ReadClip(const Json& j, const std::string& stateName, ReadContext& ctx) {
  auto it = j.find("clip");
  if (it == j.end() || it->is_null()) return nullptr;
  ctx.Push("clip");
  std::shared_ptr<const AnimationClip> clip;
  if (it->is_object()) {
    // An inline clip has no file to be named after, so it is given the state's name, and its
    // errors start from this place in the controller.
    clip = AnimationClip::FromJson(*it, ctx.Where(), stateName);
  } else if (it->is_string()) {
    const std::string name = it->get<std::string>();
    try {
      clip = Resources::Load<AnimationClip>(name);
    } catch (const FieldError& e) {
      // Raised again through this context, so an error inside the clip's file is reported at the
      // state that uses it.
      ctx.Fail(e.what());
    }
    if (!clip) ctx.Fail("no clip named '" + name + "'");
  } else {
    ctx.Fail("expected a clip name or a clip");
  }
  ctx.Pop();
  return clip;
}

}  // namespace

// Linear search for an exact match. The position found is what transitions store, so states must
// not be reordered after loading.
int AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view paramName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == paramName) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& source) {
  ReadContext ctx(source);
  if (!j.is_object()) ctx.Fail("expected a controller object");
  auto c = std::make_shared<AnimatorController>();
  c->name = source;

  ForEachObjectIn(j, "parameters", ctx, false, [&](const Json& pj, size_t) {
    Parameter p;
    p.name = RequiredText(pj, "name", ctx);
    // Lookups return the first match, so a second parameter of the same name could never be
    // reached. The new one is not in the list yet and cannot match itself.
    if (c->FindParameter(p.name) >= 0) ctx.Fail("a second parameter named '" + p.name + "'");
    const std::string type = RequiredText(pj, "type", ctx);
    if (type == "bool")
      p.kind = Parameter::Kind::Bool;
    else if (type == "trigger")
      p.kind = Parameter::Kind::Trigger;
    else {
      ctx.Push("type");
      ctx.Fail("expected \"bool\" or \"trigger\"");
    }
    JsonFieldReader(pj, ctx)("default", p.defaultValue);
    c->parameters.push_back(std::move(p));
  });

  // Names first, so that transitions may point at states further down.
  ForEachObjectIn(j, "states", ctx, false, [&](const Json& sj, size_t) {
    State s;
    s.name = RequiredText(sj, "name", ctx);
    if (c->FindState(s.name) >= 0) ctx.Fail("a second state named '" + s.name + "'");
    c->states.push_back(std::move(s));
  });
  if (c->states.empty()) {
    ctx.Push("states");
    ctx.Fail("expected at least one state");
  }
  ForEachObjectIn(j, "states", ctx, false, [&](const Json& sj, size_t i) {
    // Index i fits because the first pass added exactly one state per entry, in the same order. No
    // state is added in this pass, so the reference stays valid.
    State& s = c->states[i];
    s.clip = ReadClip(sj, s.name, ctx);
    JsonFieldReader(sj, ctx)("speed", s.speed);
    ForEachObjectIn(sj, "behaviours", ctx, false,
                    [&](const Json& bj, size_t) { s.behaviours.push_back(ReadBehaviour(bj, ctx)); });
    ForEachObjectIn(sj, "transitions", ctx, false,
                    [&](const Json& tj, size_t) { s.transitions.push_back(ReadTransition(tj, *c, ctx)); });
  });
  ForEachObjectIn(j, "anyState", ctx, false,
                  [&](const Json& tj, size_t) { c->anyState.push_back(ReadTransition(tj, *c, ctx)); });

  if (j.contains("defaultState")) {
    const std::string def = RequiredText(j, "defaultState", ctx);
    // Without the key the index stays 0, the first state, which exists because an empty list has
    // already failed.
    c->defaultState = c->FindState(def);
    if (c->defaultState < 0) {
      ctx.Push("defaultState");
      ctx.Fail("no state named '" + def + "'");
    }
  }
  return c;
}

std::shared_ptr<AnimatorController> AssetLoader<AnimatorController>::Load(const std::string& name,
                                                                          const std::string& path) {
  // A missing file gives null, while a file that is not JSON throws.
  auto json = LoadJsonAsset(path, name);
  if (!json) return nullptr;
  return ReadOutsideText(name, [&] { return AnimatorController::FromJson(*json, name); });
}

}  // namespace engine
