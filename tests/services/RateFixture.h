#pragma once
// The rate-prompt package on the services' fixture: a wall clock set by the test, the package's
// configuring object made by hand (no frame runs unless the test steps), and the statistics file
// in the test's own data folder.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/WallClock.h"
#include "engine/io/Application.h"
#include "services/Ratequill.h"
#include "services/RatequillPrefabScript.h"
#include "tests/services/ServicesFixture.h"

class RateTest : public ServicesTest {
  protected:
    static constexpr std::int64_t kBase = 8 * 3600;     // the package's time base, Unix seconds
    static constexpr std::int64_t kT0   = 1741338000;   // 2025-03-07T09:00:00Z
    static constexpr std::int32_t kNow0 = kT0 - kBase;  // the package's stamp of kT0

    void SetUp() override {
        ServicesTest::SetUp();
        WallClock::SetUnixSeconds(static_cast<double>(kT0));
    }

    // A new start of the program on the same data folder and preferences.
    void NewRun() {
        Restart(false);
        WallClock::SetUnixSeconds(static_cast<double>(kT0));
    }

    // A new install: fresh preferences and no statistics file.
    void FirstLaunch() {
        Restart(true);
        std::filesystem::remove(File());
        WallClock::SetUnixSeconds(static_cast<double>(kT0));
    }

    static void At(std::int64_t secondsAfterT0) {
        WallClock::SetUnixSeconds(static_cast<double>(kT0 + secondsAfterT0));
    }

    // The configuring object as the ads service makes it, configured now.
    static Ref<RatequillPrefabScript> Configure() {
        Ref<RatequillPrefabScript> script =
            GameObject::Create("RatequillPrefab")->AddComponent<RatequillPrefabScript>();
        script->Configure();
        return script;
    }

    static Tindlewick::Ratequill& Rate() { return Tindlewick::Ratequill::Instance(); }

    static std::filesystem::path File() { return Tindlewick::Ratequill::StatisticsPath(); }
    static std::string           FileText() {
                  std::ifstream      in(File());
                  std::ostringstream s;
                  s << in.rdbuf();
                  return s.str();
    }
    static void WriteFile(const std::string& text) {
        std::filesystem::create_directories(File().parent_path());
        std::ofstream(File()) << text;
    }
};
