#pragma once
// Names of the game's own analytics events; some are followed by a level, a boss or an item.

namespace quillbox {

struct MyConfig {
  static constexpr const char* DEAD_AT_LEVEL = "Dead_at_level_";
  static constexpr const char* KILL_BOSS = "Kill_Boss_";
  static constexpr const char* UPGRADE_WAPONS = "Upgrade_Wapons_";
  static constexpr const char* UNLOCK_SPECIAL_ITEM = "Unlock_Special_Item_";
  static constexpr const char* SPIN_DAILY_REWARD = "Spin_Daily_Reward";
  static constexpr const char* SUCESS_WATCH_VIDEO_REWARD = "Sucess_Watch_Video_Reward";
};

}  // namespace quillbox
