#pragma once
// Copying declared fields from an instance read once, so that every copy of a template need not
// decode its file again. Only the fields the file gives are copied (the others keep the new
// instance's construction defaults, as a read would leave them). Fields that point at objects
// of the file (Ref, lists and records holding one) cannot be copied: each copy must point at its
// own objects, so those are read from the file's value again.
//
//   std::vector<bool> given = GivenFields(ready, json);      // once, with `ready` read from json
//   CopyGivenFields(ready, fresh, given, json, ctx);         // per copy: as ReadRecordFields would

#include <optional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ref.h"
#include "engine/serialization/fields.h"

namespace engine {

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

// Whether a value of type T may point at an object of the file it was read from.
template <class T>
bool HoldsFileReferences() {
  if constexpr (detail::IsRef<T>::value) {
    return true;
  } else if constexpr (detail::IsList<T>::value || detail::IsOptional<T>::value) {
    return HoldsFileReferences<typename T::value_type>();
  } else if constexpr (HasFields<T>) {
    static const bool holds = [] {
      T probe{};
      bool any = false;
      auto visit = [&any](const char*, auto& member) {
        any = any || HoldsFileReferences<std::remove_cvref_t<decltype(member)>>();
      };
      probe.Fields(visit);
      return any;
    }();
    return holds;
  } else {
    return false;
  }
}

// For each declared field of `record`, in declaration order: does `fields` give its key?
template <class T>
std::vector<bool> GivenFields(T& record, const Json& fields) {
  std::vector<bool> given;
  if constexpr (HasFields<T>) {
    auto visit = [&](const char* key, auto&) { given.push_back(fields.is_object() && fields.contains(key)); };
    record.Fields(visit);
  }
  return given;
}

// Sets the given fields of `to` as reading `fields` would: copied from `from` (read from
// `fields` once), or read again where they may point into the file.
template <class T>
void CopyGivenFields(const T& from, T& to, const std::vector<bool>& given, const Json& fields, ReadContext& ctx) {
  if constexpr (HasFields<T>) {
    struct Member {
      const void* address;
      const std::type_info* type;
    };
    thread_local std::vector<Member> members;  // not re-entered: reads below only defer
    members.clear();
    auto gather = [](const char*, auto& member) { members.push_back({&member, &typeid(member)}); };
    const_cast<T&>(from).Fields(gather);
    size_t index = 0;
    auto set = [&](const char* key, auto& member) {
      using M = std::remove_cvref_t<decltype(member)>;
      const size_t i = index++;
      if (i >= given.size() || !given[i]) return;
      if (i >= members.size() || *members[i].type != typeid(M))
        ctx.Fail("fields are declared differently per instance");
      if (HoldsFileReferences<M>()) {
        ctx.Push(key);
        FieldCodec<M>::Read(*fields.find(key), member, ctx);
        ctx.Pop();
      } else {
        member = *static_cast<const M*>(members[i].address);
      }
    };
    to.Fields(set);
  }
}

}  // namespace engine
