#pragma once
// Each map's scenery. MapScenery dresses the background layers of the game scene in the map
// being played: each layer (a ParralaxBackground with a map layer name) takes that map's
// picture, and the camera's clear colour the map's sky colour; the run shows a map when it plays
// that map's music. MapGround gives a ground tile the ground of its level's map: a level is
// built while the run's level counter names it, so the tile reads the counter as it is made;
// without a run (the level editor) it keeps the picture it was authored with.

#include "data/data_map_art.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/platform/resources.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class MapScenery : public engine::Component {
  QB_COMPONENT(MapScenery, engine::Component)

 public:
  engine::Asset<DataMapArt> mapArt;  // authored: "tables/DataMapArt"

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, mapArt);
  }

  // Shows map `map` (held to the maps the table has) on every layer of the scene; showing the
  // map already shown changes nothing.
  void ShowMap(int map);
  // The map shown; -1 before the first.
  int ShownMap() const { return shownMap_; }

 private:
  int shownMap_ = -1;
};

class MapGround : public engine::Component {
  QB_COMPONENT(MapGround, engine::Component)

 public:
  engine::Asset<DataMapArt> mapArt;  // authored: "tables/DataMapArt"

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, mapArt);
  }

 protected:
  void Awake() override;
};

}  // namespace quillbox
