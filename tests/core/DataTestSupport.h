#pragma once
// The game-data tests: a clean engine with in-memory preferences and the shipped resources, or a
// temporary resource folder of the test's own tables.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/engine/core/EngineFixture.h"

class GameDataTest : public ShippedResourcesTest {
  protected:
    void TearDown() override {
        ShippedResourcesTest::TearDown();
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }

    // Switches to a temporary resource folder holding only the files the test writes.
    void UseOwnResources() {
        root_ = std::filesystem::temp_directory_path() /
                ("data-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "Plists");
        Resources::SetRoot(root_);
    }
    // Writes a resource file (name with its extension) under the temporary folder.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(root_ / file, std::ios::binary) << text;
        Resources::ClearCache();
    }
    // A property list around the body of its top-level dict.
    static std::string Plist(const std::string& dictBody) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" +
               dictBody + "</dict></plist>\n";
    }

    std::filesystem::path root_;
};
