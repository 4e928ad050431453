#pragma once
// The ads and rating services as the first scene's start-up makes them, on a clean engine with
// in-memory preferences, a player data folder of the test's own and platform outcomes set by
// each test. Frames are 0.25 s unless a test asks otherwise, so the game clock adds up exactly.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/io/Application.h"
#include "engine/io/Resources.h"
#include "engine/platform/MobileAds.h"
#include "engine/platform/PlatformConfig.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/AdmobAdsController.h"
#include "services/GoogleMobileAdsController.h"
#include "services/ServerManager.h"

class ServicesTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.25f;  // s, exact in binary

    void SetUp() override {
        Log::SetStandardSink(false);
        data_ = std::filesystem::temp_directory_path() /
                ("services-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data_);
        Application::SetPersistentDataPath(data_);
        Restart();
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetEnabled(true);
        Resources::SetRoot({});
        Application::SetPersistentDataPath({});
        std::filesystem::remove_all(data_);
        Log::SetStandardSink(true);
    }

    // A new start of the program: the engine, the clock and the settings start afresh; the
    // preferences and the data folder stay unless asked.
    void Restart(bool freshPreferences = true) {
        if (freshPreferences) PlayerPrefs::UseMemory();
        Engine::Reset();
        Log::SetEnabled(true);
        Resources::SetRoot(GAME_RESOURCES_DIR);
        Engine::SetFrameTime(kFrame);
    }

    // The shipped service objects; the caller may change their fields before the first frame.
    static Ref<ServerManager> MakeServerManager() {
        Ref<GameObject> made = Instantiate(Prefabs::Load("ServerManager"));
        return made ? made->GetComponent<ServerManager>() : nullptr;
    }
    static Ref<AdmobAdsController> MakeAdsController() {
        Ref<GameObject> made = Instantiate(Prefabs::Load("AdmobAdsController"));
        return made ? made->GetComponent<AdmobAdsController>() : nullptr;
    }
    // Both, run until the configuration has arrived and the first ads have loaded.
    void StartServices(int frames = 8) {
        server = MakeServerManager();
        ads    = MakeAdsController();
        ASSERT_TRUE(server && ads);
        Frames(frames);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step();
    }
    // Runs frames of 0.25 s for that long (a multiple of 0.25).
    static void Wait(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    static int Loads(AdFormat format) {
        int n = 0;
        for (const auto& c : MobileAds::Calls())
            if (c.kind == "Load" && c.detail.rfind(std::string(AdFormatName(format)) + " ", 0) == 0)
                ++n;
        return n;
    }
    static int Shows(AdFormat format) {
        int n = 0;
        for (const auto& c : MobileAds::Calls())
            if (c.kind == "Show" && c.detail == AdFormatName(format)) ++n;
        return n;
    }

    Ref<ServerManager>      server;
    Ref<AdmobAdsController> ads;

  private:
    std::filesystem::path data_;
};
