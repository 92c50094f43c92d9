#pragma once
// Level objects built from the shipped templates in a headless world, and a character to touch
// them with. The character is the shipped one when its template exists, else a plain capsule
// with a PlayerController; either way it stands still (it is never allowed to move) and is
// placed by hand, so each contact is exactly the one a test makes.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/data_templates_object.h"
#include "data/game_types.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/template_asset.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/resources.h"
#include "player/player_controller.h"
#include "support/headless_world.h"

namespace level_objects_test {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using quillbox::Item;
using quillbox::TypeItem;
using quillbox::TypeSpecialItem;

// What the character heard from the level objects.
struct Reports {
  std::vector<Item> eaten;
  std::vector<std::pair<Item, TypeSpecialItem>> special;
  int deaths = 0;
};

class LevelObjectsTest : public ::testing::Test {
 protected:
  LevelObjectsTest() {
    table = engine::Resources::Load<quillbox::DataTemplatesObject>("tables/DataTemplatesObject");
    // The run state, as the game scene holds it: the character reads its weapon from there.
    engine::Instantiate(*engine::TemplateAsset::FromText(
        R"({"name": "DataManager", "components": [{"type": "DataManager", "dataLevel": "MainGame/data.json",
            "dataWapons": "tables/DataWaponsAsset"}]})",
        "run state"));
  }

  // A copy of the kind's template at a world position, as the level builder makes it.
  GameObject* Spawn(TypeItem type, Vector3 at = {}) {
    const engine::Prefab prefab = table->GetObject(type);
    EXPECT_TRUE(prefab) << "no template for " << quillbox::ToName(type);
    if (!prefab) return nullptr;
    GameObject* g = engine::Instantiate(*prefab);
    g->transform().SetPosition(at);
    return g;
  }

  // The character, standing still at `at` (its feet), reporting into `reports`.
  GameObject* Character(Vector3 at = {}) {
    GameObject* g = nullptr;
    if (auto prefab = engine::Resources::Load<engine::TemplateAsset>("prefabs/Player")) {
      g = engine::Instantiate(*prefab);
    } else {
      g = w->CreateGameObject("Player");
      g->SetLayer(engine::Layers::NameToLayer("Player"));
      auto* capsule = g->AddComponent<engine::CapsuleCollider2D>();
      capsule->SetSize({0.6f, 1.1f});
      capsule->SetOffset({0, 0.55f});
      g->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
      g->AddComponent<quillbox::PlayerController>();
    }
    auto* player = g->GetComponent<quillbox::PlayerController>();
    player->OnPlayerEatItem =
        engine::Callback<quillbox::Item>::Unguarded([this](Item item) { reports.eaten.push_back(item); });
    player->OnPlayerEatSpecialItem = engine::Callback<quillbox::Item, quillbox::TypeSpecialItem>::Unguarded(
        [this](Item item, TypeSpecialItem t) { reports.special.emplace_back(item, t); });
    player->OnPlayerDead = engine::Callback<>::Unguarded([this] { ++reports.deaths; });
    if (auto* rb = g->GetComponent<engine::Rigidbody2D>()) rb->SetGravityScale(0);
    g->transform().SetPosition(at);
    return g;
  }

  // A second collider of the character, at its feet, as a part of the same body.
  static void AddFeetCollider(GameObject* character) {
    GameObject* feet = character->world().CreateGameObject("Feet", &character->transform());
    feet->SetLayer(character->layer());
    feet->transform().SetLocalPosition({0, 0.2f, 0});
    feet->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
  }

  // Moves the character so that its body's centre sits on `point`.
  static void PutCentreAt(GameObject* character, Vector3 point) {
    character->transform().SetPosition({point.x, point.y - 0.55f, point.z});
  }

  testing_support::TempDataDir saves;
  testing_support::HeadlessWorld w;
  std::shared_ptr<const quillbox::DataTemplatesObject> table;
  Reports reports;
};

}  // namespace level_objects_test
