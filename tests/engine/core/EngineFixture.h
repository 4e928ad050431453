#pragma once
// A clean engine for each test: no objects, a fresh clock, in-memory preferences.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStandardSink(false);
        PlayerPrefs::UseMemory();
        Engine::Reset();
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetStandardSink(true);
    }
};

// An engine test that reads the shipped resources.
class ShippedResourcesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoot(GAME_RESOURCES_DIR);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Resources::SetRoot({});
    }
};

// A resource folder of the test's own, with Scenes/ and Prefabs/: Write("Scenes/Name", json)
// puts a document where Resources finds it. Given the shipped resources and some folder names,
// it starts from the shipped resources instead (linked in), with those folders its own and
// empty. The folder goes when the helper does.
class TempResources {
  public:
    TempResources() : TempResources({}, {"Scenes", "Prefabs"}) {}
    TempResources(const std::filesystem::path&       shipped,
                  std::initializer_list<const char*> ownFolders) {
        namespace fs     = std::filesystem;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("game-test-" + std::to_string(::getpid()) + "-" +
                                             test->test_suite_name() + "-" + test->name());
        fs::remove_all(root_);
        for (const char* f : ownFolders) fs::create_directories(root_ / f);
        if (!shipped.empty())
            for (const auto& entry : fs::directory_iterator(shipped))
                if (!fs::exists(root_ / entry.path().filename()))
                    fs::create_symlink(entry.path(), root_ / entry.path().filename());
        Resources::SetRoot(root_);
    }
    ~TempResources() {
        Resources::SetRoot({});
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempResources(const TempResources&)            = delete;
    TempResources& operator=(const TempResources&) = delete;

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(root_ / (name + ".json")) << text;
        Resources::ClearCache();
    }
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

// The callbacks seen, as "name:Callback", in order.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}
