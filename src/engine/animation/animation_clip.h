#pragma once
// A clip: keyframed tracks of animated properties and events at clip times, loaded from JSON
// ("anim/clips/knight_run" reads anim/clips/knight_run.json):
//
//   { "name": "knight_run", "length": 0.4, "loop": true,
//     "tracks": [
//       {"path": "Body", "component": "SpriteRenderer", "property": "sprite",
//        "keys": [{"time": 0, "value": "sprites/knight_run_0.svg"},
//                 {"time": 0.2, "value": "sprites/knight_run_1.svg"}]},
//       {"property": "localPosition", "interpolation": "step", "keys": [{"time": 0, "value": [0, 0.1]}]},
//       {"path": "Dust", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.3, "value": true}]},
//       {"component": "SpriteRenderer", "property": "color", "keys": [{"time": 0, "value": "#FFFFFF"}]} ],
//     "events": [{"time": 0.2, "function": "StartFire", "int": 3}] }
//
// "path" is a child path from the animated object (empty: the object itself). Number, vector
// and colour tracks are linear unless "interpolation" is "step"; flags and sprites always step.
// Before its first key a track holds its first value, after its last key its last value.
// "name" defaults to the file's name and "length" to the last key or event time.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animated_properties.h"
#include "engine/platform/resources.h"
#include "engine/serialization/json.h"

namespace engine {

class AnimationClip {
 public:
  struct Track {
    std::string path;
    const AnimatedProperty* property = nullptr;
    bool step = false;
    std::vector<float> times;              // not decreasing
    std::vector<AnimatedNumbers> numbers;  // every kind but sprites
    std::vector<std::string> sprites;      // sprite tracks

    // The last key at or before t (the first key before it).
    size_t KeyAt(float t) const;
    AnimatedNumbers NumbersAt(float t) const;
  };
  struct Event {
    float time = 0;
    std::string function;
    int intParameter = 0;
  };

  std::string name;
  float length = 0;  // seconds, above 0
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<Event> events;  // by time

  // Clip time of a playhead counted on across loops: wrapped when looping, else held at the ends.
  float ClipTime(double playhead) const;

  // Throws FieldError naming the source and the field.
  static std::shared_ptr<AnimationClip> FromJson(const Json& json, const std::string& source, std::string name);
};

template <>
struct AssetLoader<AnimationClip> {
  static std::shared_ptr<AnimationClip> Load(const std::string& name, const std::string& path);
};

// Reads an asset's JSON file (".json" added when missing): nothing when there is no such file,
// a FieldError naming it when its text is not JSON.
std::optional<Json> LoadJsonAsset(const std::string& path, const std::string& name);

}  // namespace engine
