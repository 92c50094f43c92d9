#pragma once
// Object templates and scenes as JSON files, instantiated through the component registry.
//
// A template file holds one object; a scene file holds "objects", a list of them:
//   { "name": "Star", "layer": "Item", "tag": "Untagged", "active": true, "id": 1,
//     "position": {"x":0,"y":0,"z":0}, "rotation": 0, "scale": {"x":1,"y":1,"z":1},
//     "components": [ {"type": "SpriteRenderer", "sprite": "sprites/star.svg"} ],
//     "children": [ { ... }, { "template": "Items/Spring", "position": [2, 0] } ] }
// A component field named like a key of the format ("type", "enabled") is set inside a
// "fields" object: {"type": "Mover", "fields": {"type": 1}}.
// "rotation" is an angle about z in degrees (or a quaternion object). A child naming a
// "template" nests that template there; its "overrides" list sets fields of the nested
// root's components by type. Fields that reference objects use the "id" of an object of the
// same file; components on it are found by type. A key that neither the format nor a field of
// its component knows is warned of when the file loads.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component_registry.h"
#include "engine/platform/resources.h"
#include "engine/serialization/json.h"

namespace engine {

class GameObject;
class Transform;
class World;

class TemplateAsset {
 public:
  // Parses and validates (component types, field types, ids, nested templates).
  // Throws FieldError naming the source and the field.
  static std::shared_ptr<TemplateAsset> Parse(const Json& json, const std::string& source);
  static std::shared_ptr<TemplateAsset> FromText(const std::string& text, const std::string& source);
  // A template of a live object (used to copy it).
  static std::shared_ptr<TemplateAsset> FromObject(const GameObject& object,
                                                   std::vector<std::shared_ptr<void>>& externals);

  const std::string& name() const { return name_; }
  const std::string& source() const { return source_; }
  bool isScene() const { return isScene_; }

  // `prepare`, when given, runs on the new root after it is placed and before anything wakes.
  GameObject* Instantiate(World& world, Transform* parent, const Vector3* position, const Quaternion* rotation,
                          const std::function<void(GameObject&)>* prepare = nullptr) const;
  void InstantiateScene(World& world) const;

  // Whether any object of a copy would hold a component of type `base` or of a type derived
  // from it (nested templates included).
  bool HasComponent(const ComponentType* base) const;

  // Builds the hierarchy with fields set but no lifecycle yet (nesting uses this).
  GameObject* Build(World& world, Transform* parent) const;

  // External objects a copy's fields point at.
  std::vector<std::shared_ptr<void>> externals;

 private:
  // NOLINTNEXTLINE(bugprone-exception-escape): a Json member's nothrow default constructor
  struct ComponentEntry {
    const ComponentRegistry::Entry* type = nullptr;
    Json fields;
    bool enabled = true;
    // Read once when the file loads; copies take the given fields from it instead of decoding
    // `fields` (and looking up its assets) again. Absent for a copy of a live object.
    std::shared_ptr<Component> ready;
    std::vector<bool> given;
  };
  struct Node {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    int id = 0;
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1, 1, 1};
    bool hasPosition = false, hasRotation = false, hasScale = false;
    std::vector<ComponentEntry> components;
    std::vector<Node> children;
    std::shared_ptr<const TemplateAsset> nested;
    std::vector<ComponentEntry> overrides;
  };

  static Node ParseNode(const Json& j, ReadContext& ctx, std::vector<int>& ids);
  GameObject* BuildNode(const Node& node, World& world, Transform* parent, std::unordered_map<int, GameObject*>& ids,
                        std::vector<std::pair<Component*, const ComponentEntry*>>& toRead) const;
  void ReadAll(const std::unordered_map<int, GameObject*>& ids,
               const std::vector<std::pair<Component*, const ComponentEntry*>>& toRead) const;
  void Validate(const std::vector<int>& ids);

  std::string name_;
  std::string source_;
  bool isScene_ = false;
  std::vector<Node> roots_;
};

template <>
struct AssetLoader<TemplateAsset> {
  // "Items/Star" reads Items/Star.json.
  static std::shared_ptr<TemplateAsset> Load(const std::string& name, const std::string& path);
};

// A field holding an object template.
using Prefab = Asset<TemplateAsset>;

}  // namespace engine
