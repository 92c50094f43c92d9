#pragma once
// The services over the local SDK stand-ins, in a headless world with a fresh data folder: the
// local SDKs are made fresh per test and whatever they posted is dropped afterwards.

#include <memory>
#include <string>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/sdk/ads_sdk.h"
#include "engine/sdk/local_ads_sdk.h"
#include "engine/sdk/local_remote_config_sdk.h"
#include "engine/sdk/main_thread_queue.h"
#include "services/my_remote_config_manager.h"
#include "support/headless_world.h"

namespace services_test {

struct LocalServices {
  explicit LocalServices(engine::LocalAdsSettings ads = {}, std::string remoteFile = {}) {
    engine::MainThreadQueue::Clear();
    auto sdk = std::make_unique<engine::LocalAdsSdk>(ads);
    localAds = sdk.get();
    engine::SetAds(std::move(sdk));
    auto remote = std::make_unique<engine::LocalRemoteConfigSdk>(std::move(remoteFile), 0.0f);
    localRemote = remote.get();
    engine::SetRemoteConfig(std::move(remote));
    quillbox::MyRemoteConfigManager::ResetForTests();
  }
  ~LocalServices() {
    engine::MainThreadQueue::Clear();
    engine::SetAds(nullptr);
    engine::SetRemoteConfig(nullptr);
    quillbox::MyRemoteConfigManager::ResetForTests();
  }
  // A file in the data folder with `text`; its path.
  std::string File(const std::string& name, const std::string& text) const {
    const std::string path = engine::Files::Combine(dir.path(), name);
    engine::Files::WriteAllTextAtomic(path, text);
    return path;
  }

  testing_support::TempDataDir dir;
  engine::LocalAdsSdk* localAds = nullptr;
  engine::LocalRemoteConfigSdk* localRemote = nullptr;
};

}  // namespace services_test
