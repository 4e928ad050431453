// Asset bundles: what decodes and what does not, assets by name, unloading with and without the
// loaded objects, scenes by name, and the cache by file and version.

#include <nlohmann/json.hpp>

#include "engine/base/Crypto.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/TextAsset.h"
#include "engine/io/Files.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The name is pasted into the JSON unescaped, so it must hold no quote or backslash. The same
// one-object document serves as a bundled scene, as prefab data and as a shipped scene file, and
// the object's name is how a test tells which of them was loaded.
std::string SceneDoc(const std::string& objectName) {
    return R"({"objects": [{"name": ")" + objectName + R"("}]})";
}

// The tests rely on this order: `loaded[0]` has to be the prefab and `assets[1]` the text. The
// explicit length 8 matters as well, since "go\0north" would otherwise end at its null byte and
// become "go".
BundleContents Sample() {
    BundleContents c;
    c.name   = "levelscene";
    c.scenes = {{"Scenes/Level.json", SceneDoc("From the bundle")}};
    c.assets = {{"Prefabs/Enemy", BundleAssetKind::Prefab, SceneDoc("Enemy")},
                {"Texts/Briefing.txt", BundleAssetKind::Text, std::string("go\0north", 8)}};
    return c;
}

// A bundle file of the payload's bytes, with a matching digest.
std::string WithBytes(const std::string& bytes) {
    // The eight header bytes are the seven letters and a version byte. With the 16 digest bytes
    // after them the payload starts at byte 24, which is where one case below cuts a good bundle
    // with `substr(24)`.
    return std::string("GBUNDLE\x01", 8) + Crypto::Md5(bytes) + bytes;
}
// Because the digest is computed over whatever payload is given, a malformed one passes the header
// and digest checks and has to be refused for its content.
std::string WithPayload(const json& payload) {
    const auto cbor = json::to_cbor(payload);
    return WithBytes(std::string(cbor.begin(), cbor.end()));
}

// A small payload for the cases to spoil in one place. The data goes in through `json::binary`, so
// CBOR stores it as a byte string; plain "{}" would be stored as text, which is one of the refused
// cases.
json SampleJson() {
    return {{"name", "levelscene"},
            {"scenes", json::array()},
            {"assets", json::array({{{"name", "Prefabs/Enemy"},
                                     {"kind", "prefab"},
                                     {"data", json::binary({'{', '}'})}}})}};
}

class AssetBundleTest : public EngineTest {
  protected:
    // The base fixture is set up first, then a folder for bundle files inside the temporary
    // resources. `create_directories` accepts a folder that is already there.
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = files_.root() / "bundles";
        fs::create_directories(dir_);
    }
    TempResources files_;
    fs::path      dir_;
};

// The table moves from the outer layers inward: header, digest, CBOR, then the fields and names.
// Each case expects the message of the check that should stop it, so a bundle refused for another
// reason fails the test too.
TEST_F(AssetBundleTest, WhatIsNoBundleDecodesToNone) {
    const std::string good    = BundleFormat::Encode(Sample());
    // One bit of the last payload byte changes while the stored digest stays, so the two no longer
    // match.
    std::string       flipped = good;
    flipped.back() ^= 1;
    // Each call edits a fresh copy of the sample, so a case carries its own change and none from
    // the cases before it.
    auto with = [](std::function<void(json&)> edit) {
        json j = SampleJson();
        edit(j);
        return WithPayload(j);
    };
    auto assetNamed = [&](const std::string& name) {
        return with([&](json& j) { j["assets"][0]["name"] = name; });
    };
    // 100000 lists, each holding the next: built as bytes, as the reader would see them.
    const std::string deep = std::string(100000, '\x81') + '\x00';
    const struct {
        const char* name;
        std::string bytes;
        // A part of the expected message, matched with `find`, so the wording around it may change
        // freely.
        const char* why;
    } cases[] = {
        {"empty", "", "no bundle header"},
        {"a JSON text", SceneDoc("x"), "no bundle header"},
        {"another format version", "GBUNDLE\x02" + good.substr(8), "no bundle header"},
        {"cut short", good.substr(0, good.size() - 3), "digest"},
        {"a flipped byte", flipped, "digest"},
        {"no CBOR", WithBytes("\x7f not cbor"), "unreadable"},
        {"bytes after the map", WithBytes(std::string(good.substr(24)) + "x"), "unreadable"},
        {"a list, not a map", WithPayload(json::array({1, 2})), "need a \"name\""},
        {"no assets list", with([](json& j) { j.erase("assets"); }), "need a \"name\""},
        {"nested too deep", WithBytes(deep), "nest too deep"},
        {"an unknown kind", with([](json& j) { j["assets"][0]["kind"] = "code"; }), "unknown kind"},
        {"data as text", with([](json& j) { j["assets"][0]["data"] = "{}"; }), "\"data\" bytes"},
        {"a bundle name with a folder", with([](json& j) { j["name"] = "a/b"; }), "plain name"},
        {"an absolute name", assetNamed("/etc/passwd"), "plain name"},
        {"a name leaving its folder", assetNamed("Prefabs/../../x"), "plain name"},
        {"a backslash", assetNamed("Prefabs\\Enemy"), "plain name"},
        {"an empty part", assetNamed("Prefabs//Enemy"), "plain name"},
        {"a control character", assetNamed("Pre\nfabs"), "plain name"},
        {"a name used twice", with([](json& j) { j["assets"].push_back(j["assets"][0]); }),
         "share the name"},
        {"two scenes of one name", with([](json& j) {
             // The paths differ in their folder, but both shorten to "Level". Scenes are loaded by
             // that short name, so the request would be ambiguous.
             j["scenes"] = json::array({{{"path", "A/Level.json"}, {"document", "{}"}},
                                        {{"path", "B/Level.json"}, {"document", "{}"}}});
         }),
         "share the name"},
    };
    // Both expectations print the case name, and the second adds the actual message, so a failure
    // can be placed without a debugger.
    for (const auto& c : cases) {
        std::string      error;
        Ref<AssetBundle> b = AssetBundle::LoadFromMemory(c.bytes, &error);
        EXPECT_FALSE(b) << c.name;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
    }
    // A refused bundle must not stay behind in the list of loaded ones. The line after it shows
    // that the sample itself decodes, so the cases derived from `good` fail because of their
    // change.
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_TRUE(AssetBundle::LoadFromMemory(good)) << "the unchanged bundle decodes";
}

// Two assets are asked for by different spellings and types, and the handles are compared, not
// just the contents: a repeated load has to return the object made the first time.
TEST_F(AssetBundleTest, AssetsLoadByFullOrShortNameOnceEach) {
    Ref<AssetBundle> b = AssetBundle::LoadFromMemory(BundleFormat::Encode(Sample()));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->name(), "levelscene");
    EXPECT_TRUE(b->isStreamedSceneAssetBundle());
    EXPECT_EQ(b->GetAllScenePaths(), std::vector<std::string>{"Scenes/Level.json"});
    // The names come back in full and in the order in which the sample lists them.
    EXPECT_EQ(b->GetAllAssetNames(),
              (std::vector<std::string>{"Prefabs/Enemy", "Texts/Briefing.txt"}));

    Ref<GameObject> enemy = b->LoadAsset<GameObject>("Prefabs/Enemy");
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->name, "Enemy");
    // A prefab is loaded as a template to be copied with `Instantiate`, not as an object of the
    // open scene.
    EXPECT_TRUE(enemy->IsTemplate());
    EXPECT_EQ(b->LoadAsset<GameObject>("Enemy"), enemy) << "the short name, the same object";
    // "Briefing" stands for "Texts/Briefing.txt": the short name drops both the folder and the
    // extension.
    Ref<TextAsset> text = b->LoadAsset<TextAsset>("Briefing");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, std::string("go\0north", 8)) << "bytes kept whole";
    EXPECT_FALSE(b->LoadAsset<TextAsset>("Enemy")) << "a template is no text asset";

    LogCapture log;
    EXPECT_FALSE(b->LoadAsset("Missing"));
    EXPECT_TRUE(log.Contains("holds no asset 'Missing'"));
    // Loading everything returns the two objects already handed out, in bundle order, and makes no
    // second copies.
    EXPECT_EQ(b->LoadAllAssets(), (std::vector<Ref<Object>>{enemy, text}));
}

// Both rounds expect the bundle and its scene to be gone. The flag decides only about the loaded
// objects: with true their handles turn false, with false they stay usable.
TEST_F(AssetBundleTest, UnloadEndsTheBundleAndOnRequestItsObjects) {
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all ? "with loaded objects" : "keeping loaded objects");
        Ref<AssetBundle> b = AssetBundle::LoadFromMemory(BundleFormat::Encode(Sample()));
        ASSERT_TRUE(b);
        const std::vector<Ref<Object>> loaded = b->LoadAllAssets();
        ASSERT_EQ(loaded.size(), 2u);
        b->Unload(all);
        // `b` was never reassigned. The handle reads false because the bundle behind it has ended.
        EXPECT_FALSE(b);
        EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
        EXPECT_FALSE(SceneManager::SceneExists("Level")) << "its scene went with it";
        // `static_cast` is used to compare the handle's state as a plain bool with the expected
        // `!all`.
        for (const Ref<Object>& o : loaded) EXPECT_EQ(static_cast<bool>(o), !all);
        if (!all) {
            EXPECT_TRUE(Instantiate(loaded[0].As<GameObject>())) << "a kept template still works";
        }
        b->Unload(true);  // a second unload does nothing
    }
}

// Both scenes are called "Level" and differ in the name of their single object, so `Find` shows
// which document was opened.
TEST_F(AssetBundleTest, ABundlesSceneLoadsByNameBeforeAShippedOne) {
    files_.Write("Scenes/Level", SceneDoc("Shipped"));
    Ref<AssetBundle> b = AssetBundle::LoadFromMemory(BundleFormat::Encode(Sample()));
    ASSERT_TRUE(b);
    SceneManager::LoadScene("Level");
    // The frame has to run before the checks, because the requested scene is looked at only after
    // a step.
    Engine::Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
    // The index is -1 for a scene that came out of a bundle.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), -1);
    EXPECT_TRUE(GameObject::Find("From the bundle"));

    // Its scene stays open after the bundle goes; a new load finds the shipped one again.
    b->Unload(false);
    EXPECT_TRUE(GameObject::Find("From the bundle"));
    SceneManager::LoadScene("Level");
    Engine::Step();
    EXPECT_TRUE(GameObject::Find("Shipped"));
    EXPECT_FALSE(GameObject::Find("From the bundle"));

    // A bundle's scene without a shipped one: unknown again once the bundle is unloaded.
    Ref<AssetBundle> other = AssetBundle::LoadFromMemory(BundleFormat::Encode([] {
        // The lambda is called on the spot and gives a sample whose scene name exists nowhere
        // else, so no shipped scene can answer for it after the unload.
        BundleContents c = Sample();
        c.scenes[0].path = "Scenes/Only Here.json";
        return c;
    }()));
    EXPECT_TRUE(SceneManager::SceneExists("Only Here"));
    other->Unload(true);
    // No step follows the request below, so the message has to be logged by `LoadScene` itself.
    LogCapture log;
    SceneManager::LoadScene("Only Here");
    EXPECT_TRUE(log.Contains("couldn't be loaded"));
}

// The file is overwritten between loads while the requested version is kept or changed. The
// briefing text then tells whether the content came from the cache or from the disk.
TEST_F(AssetBundleTest, TheCacheKeepsAVersionOfAFileUntilAnotherIsAsked) {
    const fs::path file    = dir_ / "levelscene.bundle";
    BundleContents v1      = Sample();
    BundleContents v2      = Sample();
    v2.assets[1].data      = "second version";
    // The hashes are labels chosen by the caller, not digests of the content: `h1` is asked for
    // both before and after the file changes. One is written in lower case and the other in upper
    // case, and `Parse` has to accept both.
    const Hash128 h1       = *Hash128::Parse("ae8b49f0f30477abc526cecfcea4f383");
    const Hash128 h2       = *Hash128::Parse("EE06EED1C0C2A9384B0B14AFF5C786B8");
    // A failed load gives "(none)" instead of a call through an empty handle, so the comparison
    // fails with a readable value.
    auto          briefing = [](const Ref<AssetBundle>& b) {
        return b ? b->LoadAsset<TextAsset>("Briefing")->text : std::string("(none)");
    };

    ASSERT_TRUE(Files::WriteAtomic(file, BundleFormat::Encode(v1)));
    Ref<AssetBundle> b = AssetBundle::LoadFromCacheOrFile(file, h1);
    EXPECT_EQ(briefing(b), std::string("go\0north", 8));
    // With this bundle unloaded, the next load has to get its content from the cache and not from
    // a bundle that is still open.
    b->Unload(true);

    ASSERT_TRUE(Files::WriteAtomic(file, BundleFormat::Encode(v2)));
    b = AssetBundle::LoadFromCacheOrFile(file, h1);
    EXPECT_EQ(briefing(b), std::string("go\0north", 8)) << "the same version is not read again";
    b->Unload(true);
    // The extra "." makes a different path string for the same file, so the cache must not compare
    // the paths as they were written.
    b = AssetBundle::LoadFromCacheOrFile(dir_ / "." / "levelscene.bundle", h1);
    EXPECT_TRUE(b) << "another spelling of the same file";
    b->Unload(true);
    b = AssetBundle::LoadFromCacheOrFile(file, h2);
    EXPECT_EQ(briefing(b), "second version") << "another version reads the file";
    b->Unload(true);

    ASSERT_TRUE(Files::WriteAtomic(file, "not a bundle"));
    std::string error;
    // This version was not loaded before, so the file has to be read, and its new content is
    // refused.
    EXPECT_FALSE(AssetBundle::LoadFromCacheOrFile(file, Hash128{}, &error));
    EXPECT_NE(error.find("is not an asset bundle"), std::string::npos) << error;
    // `h1` was cached for another file. A version counts only together with its file, so it does
    // not help here.
    EXPECT_FALSE(AssetBundle::LoadFromCacheOrFile(dir_ / "missing.bundle", h1, &error));
    EXPECT_NE(error.find("no bundle file"), std::string::npos) << error;
    EXPECT_EQ(briefing(AssetBundle::LoadFromCacheOrFile(file, h2)), "second version")
        << "a failed load keeps the cached version";
}

// The first text mixes both cases and has 16 + 6 + 10 = 32 digits. The others have 31, 33, 32 with
// a "g" among them, and none. `ToString` gives lower case whatever the input used.
TEST(Hash128Test, ParsesExactlyThirtyTwoHexDigits) {
    const struct {
        const char* text;
        bool        ok;
    } cases[] = {{"0123456789abcdefABCDEF0123456789", true},
                 {"0123456789abcdef0123456789abcde", false},
                 {"0123456789abcdef0123456789abcdef0", false},
                 {"0123456789abcdeg0123456789abcdef", false},
                 {"", false}};
    for (const auto& c : cases) EXPECT_EQ(Hash128::Parse(c.text).has_value(), c.ok) << c.text;
    EXPECT_EQ(Hash128::Parse("0123456789abcdefABCDEF0123456789")->ToString(),
              "0123456789abcdefabcdef0123456789");
}

}  // namespace
