/*
 * Turns JSON, or a live object, into a tree of nodes, and turns that tree into game objects. Parse
 * reads the nodes and gathers their ids, then Validate reads component fields into ready
 * instances, so bad data fails at load. Building takes two passes that share an id map and a list
 * of components to fill: BuildNode makes the objects, then ReadAll sets fields, when references
 * can point to objects anywhere in the tree. Instantiate and InstantiateScene activate the roots
 * last, so objects wake with their fields set.
 */
#include "engine/core/template_asset.h"

#include <algorithm>

#include "engine/base/files.h"
#include "engine/core/layers.h"
#include "engine/core/object_fields.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// ParseNode reads these two itself, so they are kept out of the fields handed to the component's
// own reader.
const char* const kReservedComponentKeys[] = {"type", "enabled"};
// Every key of an object of a template or scene, and of a scene file itself.
constexpr const char* kNodeKeys[] = {"template", "name",     "tag",        "layer",     "active",   "id",
                                     "position", "rotation", "components", "overrides", "children", "scale"};
constexpr const char* kSceneKeys[] = {"name", "objects"};

bool IsReserved(const std::string& key) {
  return std::any_of(std::begin(kReservedComponentKeys), std::end(kReservedComponentKeys),
                     [&](const char* k) { return key == k; });
}

// Copies an object without its reserved keys: {"type": "Mover", "enabled": false, "speed": 2}
// becomes {"speed": 2}. A "fields" key stays in and is dealt with by the caller.
Json WithoutReserved(const Json& j) {
  Json out = Json::object();
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!IsReserved(it.key())) out[it.key()] = it.value();
  return out;
}
}  // namespace

std::shared_ptr<TemplateAsset> TemplateAsset::FromText(const std::string& text, const std::string& source) {
  return ReadOutsideText(source, [&] { return Parse(ParseJson(text, source), source); });
}

// The presence of "objects" alone makes the file a scene; otherwise the whole object is read as
// one root, which also gives the asset its name. One id list serves all roots, so an id used in
// two objects of a scene is caught as a duplicate.
std::shared_ptr<TemplateAsset> TemplateAsset::Parse(const Json& json, const std::string& source) {
  auto asset = std::make_shared<TemplateAsset>();
  asset->source_ = source;
  ReadContext ctx(source);
  std::vector<int> ids;
  if (!json.is_object()) ctx.Fail("expected an object");
  if (json.contains("objects")) {
    asset->isScene_ = true;
    JsonFieldReader(json, ctx)("name", asset->name_);
    WarnUnknownKeys(json, kSceneKeys, ctx);
    const Json& objects = json["objects"];
    if (!objects.is_array()) ctx.Fail("\"objects\" must be a list");
    for (size_t i = 0; i < objects.size(); ++i) {
      ctx.Push("objects[" + std::to_string(i) + "]");
      asset->roots_.push_back(ParseNode(objects[i], ctx, ids));
      ctx.Pop();
    }
  } else {
    asset->roots_.push_back(ParseNode(json, ctx, ids));
    asset->name_ = asset->roots_.front().name;
  }
  asset->Validate(ids);
  return asset;
}

TemplateAsset::Node TemplateAsset::ParseNode(const Json& j, ReadContext& ctx, std::vector<int>& ids) {
  if (!j.is_object()) ctx.Fail("expected an object");
  WarnUnknownKeys(j, kNodeKeys, ctx);
  Node n;
  JsonFieldReader r(j, ctx);
  if (j.contains("template")) {
    const std::string name = j["template"].is_string() ? j["template"].get<std::string>() : std::string();
    ctx.Push("template");
    // An error inside the nested template is raised again through this context, so the message
    // also tells which node of the outer file asked for it.
    try {
      n.nested = Resources::Load<TemplateAsset>(name);
    } catch (const FieldError& e) {
      ctx.Fail(e.what());
    }
    if (!n.nested) ctx.Fail("no template named '" + name + "'");
    ctx.Pop();
    // Set before "name" is read, so a nested node without a name of its own keeps the template's.
    n.name = n.nested->name();
  }
  r("name", n.name);
  r("tag", n.tag);
  if (j.contains("layer")) {
    const Json& l = j["layer"];
    // A layer may be given by name or by number. A negative result from the lookup means the name
    // is unknown and ends the load.
    if (l.is_string()) {
      n.layer = Layers::NameToLayer(l.get<std::string>());
      ctx.Push("layer");
      if (n.layer < 0) ctx.Fail("no layer named '" + l.get<std::string>() + "'");
      ctx.Pop();
    } else {
      r("layer", n.layer);
    }
  }
  r("active", n.active);
  r("id", n.id);
  // 0 stands for "no id", so any number of nodes may leave it out. Ids inside a nested template
  // are not in this list, because that template was parsed with its own; the same number in both
  // files is no clash.
  if (n.id != 0) {
    if (std::find(ids.begin(), ids.end(), n.id) != ids.end()) ctx.Fail("id " + std::to_string(n.id) + " is used twice");
    ids.push_back(n.id);
  }
  if (j.contains("position")) {
    // Records that the key was present, whatever its value: a nested node placed at 0,0,0 must
    // still override the position its template has.
    n.hasPosition = true;
    r("position", n.position);
  }
  if (j.contains("rotation")) {
    n.hasRotation = true;
    if (j["rotation"].is_number()) {
      float angle = 0;
      r("rotation", angle);
      n.rotation = Quaternion::AngleZ(angle);
    } else {
      r("rotation", n.rotation);
    }
  }
  if (j.contains("scale")) {
    n.hasScale = true;
    r("scale", n.scale);
  }
  // "components" and "overrides" share one form and differ in the list they fill; what sets them
  // apart happens in BuildNode.
  auto parseComponents = [&](const char* key, std::vector<ComponentEntry>& out) {
    if (!j.contains(key)) return;
    const Json& list = j[key];
    if (!list.is_array()) ctx.Fail(std::string("\"") + key + "\" must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
      ctx.Push(std::string(key) + "[" + std::to_string(i) + "]");
      const Json& c = list[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) ctx.Fail("a component needs a \"type\"");
      ComponentEntry e;
      const std::string type = c["type"].get<std::string>();
      e.type = ComponentRegistry::Global().Find(type);
      if (!e.type) ctx.Fail("unknown component type '" + type + "'");
      JsonFieldReader(c, ctx)("enabled", e.enabled);
      e.fields = WithoutReserved(c);
      // Fields whose names the format keeps for itself (a field called "type") go under "fields".
      if (c.contains("fields")) {
        if (!c["fields"].is_object()) ctx.Fail("\"fields\" must be an object");
        // The wrapper goes first, then its contents are laid over the rest, so an inner value
        // wins: {"speed": 2, "fields": {"speed": 3, "type": 1}} gives speed 3 and type 1.
        e.fields.erase("fields");
        for (auto it = c["fields"].begin(); it != c["fields"].end(); ++it) e.fields[it.key()] = it.value();
      }
      out.push_back(std::move(e));
      ctx.Pop();
    }
  };
  parseComponents("components", n.components);
  parseComponents("overrides", n.overrides);
  if (j.contains("children")) {
    const Json& list = j["children"];
    if (!list.is_array()) ctx.Fail("\"children\" must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
      ctx.Push("children[" + std::to_string(i) + "]");
      n.children.push_back(ParseNode(list[i], ctx, ids));
      ctx.Pop();
    }
  }
  return n;
}

void TemplateAsset::Validate(const std::vector<int>& ids) {
  // Read every component's fields into an instance of its own, so that a wrong field type or a
  // dangling id is reported now, naming its file and field, not in the middle of a run. The
  // instance is kept as the ready form that copies are made from.
  ReadContext ctx(source_);
  // The ids were all collected before this runs, so a field may refer to an object that stands
  // later in the file. Existence is all that can be checked here, as no objects are built yet.
  ctx.hasLocal = [&ids](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  ctx.externals = &externals;
  std::function<void(Node&, const std::string&)> visit = [&](Node& n, const std::string& path) {
    auto check = [&](std::vector<ComponentEntry>& list, const char* what) {
      for (size_t i = 0; i < list.size(); ++i) {
        ComponentEntry& e = list[i];
        // Gives paths such as "Star.children[1].components[0] SpriteRenderer" in messages.
        ctx.Push(path + what + "[" + std::to_string(i) + "] " + e.type->name);
        std::shared_ptr<Component> ready = e.type->create();
        e.type->read(*ready, e.fields, ctx);
        // Notes which fields the JSON sets. Copying goes by this, so an override leaves the fields
        // it does not name as the nested template set them.
        e.given = e.type->given(*ready, e.fields);
        e.ready = std::move(ready);
        ctx.Pop();
      }
    };
    check(n.components, "components");
    check(n.overrides, "overrides");
    for (size_t i = 0; i < n.children.size(); ++i) visit(n.children[i], path + "children[" + std::to_string(i) + "].");
  };
  for (Node& root : roots_) visit(root, root.name.empty() ? std::string() : root.name + ".");
}

// Walks nodes without building them. Overrides need no look, since they change components that
// exist and add none.
bool TemplateAsset::HasComponent(const ComponentType* base) const {
  std::function<bool(const Node&)> holds = [&](const Node& n) {
    for (const ComponentEntry& e : n.components)
      if (e.type->type->IsA(base)) return true;
    if (n.nested && n.nested->HasComponent(base)) return true;
    return std::any_of(n.children.begin(), n.children.end(), holds);
  };
  return std::any_of(roots_.begin(), roots_.end(), holds);
}

// Creates objects and components but reads no fields: a field may refer to a node further on that
// has no object yet. The pointers in toRead lead into this asset's nodes, so the asset must stay
// alive and unchanged until ReadAll is done.
GameObject* TemplateAsset::BuildNode(const Node& node, World& world, Transform* parent,
                                     std::unordered_map<int, GameObject*>& ids,
                                     std::vector<std::pair<Component*, const ComponentEntry*>>& toRead) const {
  GameObject* g = nullptr;
  if (node.nested) {
    // The nested template builds with an id map of its own and has its fields read before this
    // returns. Overrides queued below are read later and so win. Of its objects, just the root can
    // be reached by an id of this file.
    g = node.nested->Build(world, parent);
    g->SetName(node.name);
  } else {
    g = world.CreateGameObject(node.name, parent);
  }
  // For a nested node the default tag and layer count as not given, and the template's own stay.
  if (!node.nested || node.tag != "Untagged") g->SetTag(node.tag);
  if (!node.nested || node.layer != 0) g->Internal_SetLayerSilent(node.layer);
  // A nested root can be switched off here but not on: a template saved inactive stays inactive
  // even when the node says "active": true.
  if (!node.active || !node.nested) g->Internal_SetActiveSelfSilent(node.active && (!node.nested || g->activeSelf()));
  Transform& t = g->transform();
  if (node.hasPosition || !node.nested) t.SetLocalPosition(node.position);
  if (node.hasRotation || !node.nested) t.SetLocalRotation(node.rotation);
  if (node.hasScale || !node.nested) t.SetLocalScale(node.scale);
  if (node.id != 0) ids[node.id] = g;
  g->ReserveComponents(node.components.size());
  for (const ComponentEntry& e : node.components) {
    Component* c = g->AttachComponent(e.type->create(), false);
    c->Internal_SetEnabledSilent(e.enabled);
    toRead.emplace_back(c, &e);
  }
  // An override goes to the first component of exactly its type; derived types do not match, and
  // without a match it is passed over. Being queued after this node's own components, it also wins
  // over their fields.
  for (const ComponentEntry& e : node.overrides) {
    Component* target = nullptr;
    for (const auto& c : g->components())
      if (c->Type() == e.type->type) {
        target = c.get();
        break;
      }
    if (target) toRead.emplace_back(target, &e);
  }
  for (const Node& child : node.children) BuildNode(child, world, &t, ids, toRead);
  return g;
}

void TemplateAsset::ReadAll(const std::unordered_map<int, GameObject*>& ids,
                            const std::vector<std::pair<Component*, const ComponentEntry*>>& toRead) const {
  ReadContext ctx(source_);
  ctx.warnUnknownKeys = false;  // Validate warned of them once, when the file loaded
  ctx.hasLocal = [&ids](int id) { return ids.count(id) > 0; };
  ctx.resolveLocal = [&ids](int id) {
    auto it = ids.find(id);
    return it == ids.end() ? nullptr : it->second;
  };
  ctx.externals = &externals;
  for (auto& [component, entry] : toRead) {
    // Nodes from a file have a ready instance, and the given fields are copied from it. Nodes made
    // by FromObject skip Validate and have none, so their JSON is decoded here.
    if (entry->ready)
      entry->type->copy(*entry->ready, *component, entry->given, entry->fields, ctx);
    else
      entry->type->read(*component, entry->fields, ctx);
  }
  // Must come after the loop, so that work put off during the reads finds the fields of all queued
  // components set.
  ctx.RunDeferred();
}

// Uses the first root alone and activates nothing; for a nested template, activation comes with
// the outermost root.
GameObject* TemplateAsset::Build(World& world, Transform* parent) const {
  std::unordered_map<int, GameObject*> ids;
  std::vector<std::pair<Component*, const ComponentEntry*>> toRead;
  GameObject* root = BuildNode(roots_.front(), world, parent, ids, toRead);
  ReadAll(ids, toRead);
  return root;
}

GameObject* TemplateAsset::Instantiate(World& world, Transform* parent, const Vector3* position,
                                       const Quaternion* rotation,
                                       const std::function<void(GameObject&)>* prepare) const {
  GameObject* root = Build(world, parent);
  // A null position or rotation leaves the one from the file. Both are set before prepare runs, so
  // it sees the final placement and can still change fields ahead of activation.
  if (position) root->transform().SetPosition(*position);
  if (rotation) root->transform().SetRotation(*rotation);
  if (prepare && *prepare) (*prepare)(*root);
  world.Internal_ActivateNew(*root);
  return root;
}

// All roots share one id map, so objects of a scene can refer to each other across roots. No root
// is activated until the last one is built and read; code that wakes in the first can rely on the
// others.
void TemplateAsset::InstantiateScene(World& world) const {
  std::unordered_map<int, GameObject*> ids;
  std::vector<std::pair<Component*, const ComponentEntry*>> toRead;
  std::vector<GameObject*> roots;
  for (const Node& n : roots_) roots.push_back(BuildNode(n, world, nullptr, ids, toRead));
  ReadAll(ids, toRead);
  for (GameObject* r : roots) world.Internal_ActivateNew(*r);
}

std::shared_ptr<TemplateAsset> TemplateAsset::FromObject(const GameObject& object,
                                                         std::vector<std::shared_ptr<void>>& externals) {
  std::unordered_map<const GameObject*, int> ids;
  std::function<void(const GameObject&)> number = [&](const GameObject& g) {
    // The right side is evaluated before ids[&g] inserts its key, so the size does not yet count
    // this object: the root gets 1, its first child 2. Starting at 1 keeps clear of 0, which means
    // no id.
    ids[&g] = static_cast<int>(ids.size()) + 1;
    for (Transform* c : g.transform().children()) number(c->gameObject());
  };
  number(object);
  WriteContext wctx;
  // -1 tells the writer that the object lies outside the copied tree and has no local id.
  wctx.localId = [&ids](const GameObject* g) {
    auto it = ids.find(g);
    return it == ids.end() ? -1 : it->second;
  };
  std::function<Node(const GameObject&)> write = [&](const GameObject& g) {
    Node n;
    n.name = g.name();
    n.tag = g.tag();
    n.layer = g.layer();
    n.active = g.activeSelf();
    n.id = ids[&g];
    n.position = g.transform().localPosition();
    n.rotation = g.transform().localRotation();
    n.scale = g.transform().localScale();
    n.hasPosition = n.hasRotation = n.hasScale = true;
    for (const auto& c : g.components()) {
      if (!c || !c->IsAlive()) continue;
      const ComponentRegistry::Entry* entry = ComponentRegistry::Global().Find(c->Type());
      if (!entry) continue;  // a component made by code only cannot be copied
      ComponentEntry e;
      e.type = entry;
      e.enabled = c->enabled();
      e.fields = entry->write(*c, wctx);
      n.components.push_back(std::move(e));
    }
    for (Transform* child : g.transform().children()) n.children.push_back(write(child->gameObject()));
    return n;
  };
  auto asset = std::make_shared<TemplateAsset>();
  asset->name_ = object.name();
  asset->source_ = "copy of " + object.name();
  asset->roots_.push_back(write(object));
  // Writing the fields fills this list, so it can be taken only after write has gone through the
  // tree. The asset keeps it for ReadAll, and the caller gets a copy.
  asset->externals = std::move(wctx.externals);
  externals = asset->externals;
  return asset;
}

std::shared_ptr<TemplateAsset> AssetLoader<TemplateAsset>::Load(const std::string& name, const std::string& path) {
  std::string file = path;
  // The length test comes first because size() - 5 would wrap around for a shorter name.
  // "Items/Star" becomes "Items/Star.json"; a path that already ends so is left alone.
  if (file.size() < 5 || file.substr(file.size() - 5) != ".json") file += ".json";
  auto text = Files::ReadAllText(file);
  // A file that cannot be read gives null, not an error; ParseNode turns that into "no template
  // named".
  if (!text) return nullptr;
  return TemplateAsset::FromText(*text, name);
}

}  // namespace engine
