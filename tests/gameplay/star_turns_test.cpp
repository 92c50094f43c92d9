// A level's stars take their turns to the frame: 0.3 s apart from the start of its build, the
// first in the frame after the build began, and none shown in the frame it was made, however
// quickly the build is finished.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/level_data.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "gameplay/create_level.h"
#include "gameplay/manager.h"
#include "gameplay/scene_managers.h"
#include "support/game_scene.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using engine::GameObject;
using testing_support::HeadlessWorld;
using testing_support::TempDataDir;

JsLevelData FourStars() {
  JsLevelData level = testing_support::FlatLevel("stars");
  for (float x : {-6.0f, -4.0f, -2.0f, 0.0f}) {
    JsItemData star;
    star.type = TypeItem::Star;
    star.localPosition = {x, -2, 0};
    level.listItem.push_back(star);
  }
  return level;
}

TEST(StarTurns, EachStarShowsOnItsTurnAndNeverInTheFrameItWasMade) {
  struct Case {
    const char* what;
    int finishAfter;                // frames after the build began; -1: built a piece a frame
    std::vector<int> shownInFrame;  // after the frame the build began in, star by star
  };
  const Case cases[] = {
      {"finished at once", 0, {1, 18, 36, 54}},
      {"finished with two turns come", 25, {26, 26, 36, 54}},
      {"finished in the turn's own frame", 18, {19, 19, 36, 54}},
      // Stars come after 17 ground pieces, two frames a piece: the first three show as they wake, the
      // last, awake before its turn, on it.
      {"built a piece a frame", -1, {36, 38, 40, 54}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataDir dir;
    HeadlessWorld w(1.0f / 60);
    testing_support::ResetForGameScene();
    JsAllDataLevel all;
    all.data = {FourStars(), FourStars(), FourStars()};
    ASSERT_FALSE(testing_support::UseLevelFile(dir.path(), all).empty());
    SceneManagers::Initialize(w.world());
    w.LoadScene("MainGame");
    auto* manager = w->FindObjectOfType<Manager>();
    ASSERT_NE(manager, nullptr);
    CreateLevel* createLevel = manager->createLevel.Get();
    w.Step(5);

    const int began = engine::Time::frameCount();
    createLevel->CreateNextLevel({60, 0, 0});
    GameObject* root = createLevel->CurrentLevelObject();
    ASSERT_NE(root, nullptr);
    std::vector<GameObject*> stars;
    std::vector<int> shownInFrame;
    auto look = [&] {
      stars.clear();
      for (engine::Transform* t : root->transform().children())
        if (t->gameObject().name() == ToName(TypeItem::Star)) stars.push_back(&t->gameObject());
      shownInFrame.resize(stars.size(), -1);
      for (size_t i = 0; i < stars.size(); ++i)
        if (shownInFrame[i] < 0 && stars[i]->activeSelf()) shownInFrame[i] = engine::Time::frameCount() - began;
    };
    for (int frame = 0; frame <= 70; ++frame) {
      if (frame == c.finishAfter) createLevel->FinishBuilding();
      look();
      w.Step();
    }
    look();
    EXPECT_EQ(shownInFrame, c.shownInFrame);
    LevelDataFile::SetOverrideFile({});
    SceneManagers::ResetForTests();
  }
}

}  // namespace
}  // namespace quillbox
