/*
 * Reads and writes Ref fields as JSON. Reading happens in two steps: the id is checked at once,
 * and the pointer is set by a deferred call after the file's objects exist. Writing gives a local
 * id where there is one; otherwise it stores a handle in the context's externals list and writes
 * its index, which Read can turn back into a Ref when given that list.
 */
#pragma once
// Fields that point at objects of the same file: written as the object's local id, resolved
// once every object of the file exists.

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/serialization/fields.h"

namespace engine {

namespace detail {
template <class T>
T* FromObject(GameObject* g) {
  if (!g) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>)
    return g;
  else
    return g->GetComponent<T>();
}
template <class T>
const GameObject* ToObject(const T* t) {
  if (!t) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>)
    return t;
  else
    return &t->gameObject();
}
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v.Reset();
      return;
    }
    if (j.is_object() && j.contains("external")) {
      size_t k = 0;
      FieldCodec<size_t>::Read(j["external"], k, ctx);
      if (!ctx.externals || k >= ctx.externals->size()) ctx.Fail("reference outside the copy is gone");
      auto token = std::static_pointer_cast<Ref<GameObject>>((*ctx.externals)[k]);
      // Unlike the local path below, a target that is destroyed or lacks the component gives an
      // empty Ref here, not an error.
      v = Ref<T>(detail::FromObject<T>(token->Get()));
      return;
    }
    if (!j.is_number_integer()) ctx.Fail("expected the id of an object in this file");
    int id = 0;
    FieldCodec<int>::Read(j, id, ctx);
    if (!ctx.hasLocal) ctx.Fail("object references need a scene or template");
    if (id == 0) {
      v.Reset();
      return;
    }
    // Checked now so a bad id names its field; set later when the object exists.
    if (!ctx.hasLocal(id)) ctx.Fail("no object with id " + std::to_string(id) + " in this file");
    if (!ctx.resolveLocal) return;  // validating only
    // Taken as text now, because the context will have moved on to other fields when the deferred
    // call runs.
    const std::string where = ctx.Where();
    auto resolve = ctx.resolveLocal;
    // The deferred call writes through this address, so the field must stay where it is until
    // then.
    Ref<T>* slot = &v;
    ctx.Defer([slot, id, resolve, where] {
      GameObject* g = resolve(id);
      T* target = detail::FromObject<T>(g);
      if (!target) throw FieldError(where + ": object " + std::to_string(id) + " has no such component");
      *slot = Ref<T>(target);
    });
  }
  static Json Write(const Ref<T>& v, WriteContext& ctx) {
    const T* target = v.Get();
    if (!target) return nullptr;
    const GameObject* g = detail::ToObject<T>(target);
    const int id = ctx.localId ? ctx.localId(g) : -1;
    // Zero reads back as no target and -1 stands for no id, so only positive ids count as local.
    if (id > 0) return id;
    // The handle is to the object, even for a component Ref; Read finds the component again by its
    // type.
    ctx.externals.push_back(std::make_shared<Ref<GameObject>>(const_cast<GameObject*>(g)));
    return Json{{"external", ctx.externals.size() - 1}};
  }
};

}  // namespace engine
