#pragma once
// Content loaded by name from the data folder ("Items/Star", "sprites/star.svg",
// "tables/weapons.json"), parsed once and shared. A type becomes loadable by specialising
// AssetLoader<T>.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/serialization/fields.h"

namespace engine {

// Specialise: static std::shared_ptr<T> Load(const std::string& name, const std::string& path);
// May throw FieldError with a message naming the file.
template <class T>
struct AssetLoader;

class Resources {
 public:
  // The folder names are relative to (Files::dataPath() unless set).
  static void SetRoot(std::string root);
  static const std::string& root();
  static std::string PathOf(std::string_view name);

  // Null when the file is missing; throws FieldError when it is there but invalid.
  template <class T>
  static std::shared_ptr<const T> Load(std::string_view name) {
    const std::type_index key(typeid(T));
    if (auto cached = Find(key, name)) return std::static_pointer_cast<const T>(cached);
    std::shared_ptr<T> loaded = AssetLoader<T>::Load(std::string(name), PathOf(name));
    if (loaded) Store(key, name, loaded);
    return loaded;
  }
  // Like Load, but a missing asset is an error too.
  template <class T>
  static std::shared_ptr<const T> Require(std::string_view name) {
    auto a = Load<T>(name);
    if (!a) throw FieldError("missing asset '" + std::string(name) + "' (" + PathOf(name) + ")");
    return a;
  }
  static std::optional<std::string> LoadText(std::string_view name);
  // File names (without folder) in a content folder, sorted.
  static std::vector<std::string> List(std::string_view folder, std::string_view extension = {});
  static void ClearCache();

 private:
  static std::shared_ptr<const void> Find(std::type_index type, std::string_view name);
  static void Store(std::type_index type, std::string_view name, std::shared_ptr<const void> asset);
};

// A field that names an asset: written as its name, loaded when read.
template <class T>
class Asset {
 public:
  Asset() = default;
  Asset(std::string name, std::shared_ptr<const T> value) : name_(std::move(name)), value_(std::move(value)) {}
  static Asset Load(std::string_view name) { return Asset(std::string(name), Resources::Require<T>(name)); }

  const T* get() const { return value_.get(); }
  const T* operator->() const { return value_.get(); }
  const T& operator*() const { return *value_; }
  explicit operator bool() const { return static_cast<bool>(value_); }
  const std::string& name() const { return name_; }
  const std::shared_ptr<const T>& shared() const { return value_; }
  bool operator==(const Asset& o) const { return value_ == o.value_; }

 private:
  std::string name_;
  std::shared_ptr<const T> value_;
};

template <class T>
struct FieldCodec<Asset<T>> {
  static void Read(const Json& j, Asset<T>& v, ReadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      v = Asset<T>();
      return;
    }
    if (!j.is_string()) ctx.Fail("expected an asset name");
    const std::string name = j.get<std::string>();
    std::shared_ptr<const T> value;
    try {
      value = Resources::Load<T>(name);
    } catch (const FieldError& e) {
      ctx.Fail(e.what());
    }
    if (!value) ctx.Fail("no asset named '" + name + "'");
    v = Asset<T>(name, value);
  }
  static Json Write(const Asset<T>& v, WriteContext&) {
    if (!v) return nullptr;
    return v.name();
  }
};

}  // namespace engine
