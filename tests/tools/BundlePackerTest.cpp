// The bundle packer: a mission scene into its scene bundle and a resource bundle of every prefab
// it uses, read back by the engine; what it leaves out and refuses.

#include <algorithm>

#include "engine/bundles/AssetBundle.h"
#include "tests/engine/core/EngineFixture.h"
#include "tools/bundle_packer/BundlePacker.h"

namespace {

namespace fs = std::filesystem;

class BundlePackerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        files_.Write("Scenes/GamePlay9", R"({"objects": [
            {"name": "Ground"},
            {"prefab": "Prefabs/Soldier", "name": "Soldier 1"},
            {"prefab": "Prefabs/Soldier", "name": "Soldier 2"},
            {"name": "Spawner", "children": [{"name": "Point",
                "components": [{"type": "Unknown", "fields": {"crate": {"prefab": "Crate"}}}]}]},
            {"prefab": "Prefabs/Missing"},
            {"prefab": "Prefabs/../../outside"}]})");
        files_.Write("Prefabs/Soldier", R"({"objects": [{"name": "Soldier",
            "children": [{"prefab": "Prefabs/Gun"}]}]})");
        files_.Write("Prefabs/Gun", R"({"objects": [{"name": "Gun"}]})");
        files_.Write("Prefabs/Crate", R"({"objects": [{"name": "Crate"}]})");
    }
    TempResources files_;
};

TEST_F(BundlePackerTest, PacksTheSceneAndEveryPrefabItUses) {
    std::string error;
    const auto  packed = BundlePacker::Pack("GamePlay9", &error);
    ASSERT_TRUE(packed) << error;
    EXPECT_EQ(packed->scene.name, "gameplay9scene");
    ASSERT_EQ(packed->scene.scenes.size(), 1u);
    EXPECT_EQ(packed->scene.scenes[0].path, "Scenes/GamePlay9.json");
    EXPECT_EQ(packed->resources.name, "gameplay9resources");
    std::vector<std::string> names;
    for (const auto& a : packed->resources.assets) names.push_back(a.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Prefabs/Crate", "Prefabs/Gun", "Prefabs/Soldier"}))
        << "each once, the nested one too";
    EXPECT_EQ(packed->warnings.size(), 2u) << "the missing prefab and the one outside";

    const fs::path out     = files_.root() / "out";
    const auto     written = BundlePacker::Write(*packed, out);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, (std::vector<fs::path>{out / "gameplay9scene.bundle",
                                               out / "gameplay9resources.bundle"}));

    // What the game reads back: the scene by its name, the prefabs by theirs.
    Ref<AssetBundle> scene = AssetBundle::LoadFromFile(out / "gameplay9scene.bundle");
    Ref<AssetBundle> res   = AssetBundle::LoadFromFile(out / "gameplay9resources.bundle");
    ASSERT_TRUE(scene && res);
    fs::remove(files_.root() / "Scenes/GamePlay9.json");
    Resources::ClearCache();
    SceneManager::LoadScene("GamePlay9");
    Engine::Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "GamePlay9");
    EXPECT_TRUE(GameObject::Find("Soldier 2"));
    Ref<GameObject> soldier = res->LoadAsset<GameObject>("Soldier");
    ASSERT_TRUE(soldier);
    EXPECT_EQ(soldier->transform()->childCount(), 1);
}

TEST_F(BundlePackerTest, RefusesWhatIsNoPlainShippedScene) {
    for (const char* name : {"", "../GamePlay9", "Scenes/GamePlay9", "GamePlay10"}) {
        std::string error;
        EXPECT_FALSE(BundlePacker::Pack(name, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

}  // namespace
