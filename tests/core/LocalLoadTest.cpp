// The local load of a mission's two bundles: completion after both in either order, failure of an
// unreadable bundle, the copy from the streaming data (skip and copy, also from an address), the
// opened bundle scene, unloading, and assets with and without a resource bundle.

#include <set>

#include "core/GameState.h"
#include "core/LoadLocalGame.h"
#include "core/LoadingScreenManager.h"
#include "core/ZOR_LoadingScreen.h"
#include "engine/core/Prefabs.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Image.h"
#include "tests/core/BundleTestSupport.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

using namespace bundletest;
using Mission = GameState::AllMissions;

// Follows a mission's scene and resource bundles from the streaming data to the persistent folder,
// into memory and out again. The loading screen copies what is not yet stored, waits, and starts
// the local load; once both bundles are in, it opens the bundle's scene, while the loader stays on
// to serve assets until it is unloaded. LoadLocalGame keeps the current loader and its events in
// static members, so tests with several cases reset the engine between them. After a reset the
// mission must be set again, before any loader or screen derives file names from it.
class LocalLoadTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameState::GetInstance().currentMission = Mission::k_PathwayToTunnel_Part1;
        scene =
            GameState::GetInstance().SceneName(static_cast<int>(Mission::k_PathwayToTunnel_Part1));
        // File names are the lower-case scene name with a suffix: GamePlay1 would give
        // gameplay1scene.bundle and gameplay1resources.bundle.
        lower        = Localization::ToLowerInvariant(scene);
        sceneFile    = lower + "scene.bundle";
        resourceFile = lower + "resources.bundle";
    }

    // A loading screen on an object of the active scene; its start asks for the mission's own
    // scene, which these resources do not have.
    Ref<ZOR_LoadingScreen> MakeScreen() {
        Ref<ZOR_LoadingScreen> s = GameObject::Create("Loading")->AddComponent<ZOR_LoadingScreen>();
        // Called directly because the tests use assetBundleNames before the first engine step.
        s->AssignAssetBundleNames();
        return s;
    }
    // Counts 60 steps to a second. Adding 0.5 rounds to the nearest whole step, so that 0.6 s is
    // 36 steps even if the float product lands just below.
    static void RunFor(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) Engine::Step();
    }
    // Puts a file where the copy reads from. The ASSERT needs a void function, and on failure it
    // leaves this helper, not the calling test.
    void Stream(const std::string& name, const std::string& bytes) const {
        ASSERT_TRUE(Files::WriteAtomic(folders.streaming() / name, bytes));
    }
    // Puts a file where the copy writes to and the local load reads from, as if an earlier run had
    // stored it.
    void Store(const std::string& name, const std::string& bytes) const {
        ASSERT_TRUE(Files::WriteAtomic(folders.persistent() / name, bytes));
    }

    // Shipped resources, with a scene folder of the test's own: the mission scene is not there.
    TempResources   files_{GAME_RESOURCES_DIR, {"Scenes"}};
    TempDataFolders folders;
    std::string     scene, lower, sceneFile, resourceFile;
};

// The engine is not stepped here, so the bundles do not finish by themselves. The test raises the
// storage event by hand and thereby controls the order in which they arrive.
TEST_F(LocalLoadTest, CompletesOnceBothOfItsOwnBundlesHaveLoaded) {
    for (const bool sceneFirst : {true, false}) {
        SCOPED_TRACE(sceneFirst ? "scene first" : "resources first");
        Engine::Reset();
        GameState::GetInstance().currentMission = Mission::k_PathwayToTunnel_Part1;
        int complete                            = 0;
        LoadLocalGame::loadLocalComplete.Add([&] { ++complete; });
        LoadLocalGame::LoadGame();
        const Ref<LoadLocalGame> local = LoadLocalGame::CurrentLoadedGame;
        ASSERT_TRUE(local);
        EXPECT_EQ(local->gameObject()->name, "LocalLoader-" + scene);
        EXPECT_EQ(local->sceneFileName, sceneFile);
        EXPECT_EQ(local->resourceFileName, resourceFile);
        // The storage event is shared by all bundle loaders, so a listener also hears about loads
        // that are not its own.
        const Ref<AssetBundleLoader> foreign =
            GameObject::Create("other")->AddComponent<AssetBundleLoader>();

        auto& done = AssetBundleLoader::loadFromStorageComplete;
        done.Raise(sceneFirst ? local->sceneLoadFile : local->resourceLoadFile);
        // A mere count of events would reach two here and complete too early; the loader has to
        // compare the sender with its own two.
        done.Raise(foreign);
        EXPECT_EQ(complete, 0) << "one of its own and a foreign one are not both";
        done.Raise(sceneFirst ? local->resourceLoadFile : local->sceneLoadFile);
        EXPECT_EQ(complete, 1);
        // A repeated event for a bundle that is already in must not raise completion a second
        // time.
        done.Raise(local->sceneLoadFile);
        EXPECT_EQ(complete, 1) << "completes once";
    }
}

// The resource bundle is valid in both cases, so the failure comes from the scene bundle alone,
// once with unreadable bytes and once with no file.
TEST_F(LocalLoadTest, AStoredBundleThatCannotBeReadFailsTheLoad) {
    const struct {
        const char* name;
        const char* sceneBytes;  // nullptr: no file
    } cases[] = {{"no bundle", "garbage"}, {"no file", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        GameState::GetInstance().currentMission = Mission::k_PathwayToTunnel_Part1;
        // The persistent folder is not emptied by the engine reset, and the "no file" case relies
        // on the scene file being gone.
        Files::Remove(folders.persistent() / sceneFile);
        if (c.sceneBytes) Store(sceneFile, c.sceneBytes);
        Store(resourceFile, ResourceBundle());
        Ref<ZOR_LoadingScreen> screen = MakeScreen();
        int                    failed = 0;
        LoadLocalGame::loadLocalFailed.Add([&] { ++failed; });
        LogCapture log;
        LoadLocalGame::LoadGame();
        // Well past the half second after which a successful load would open the scene, so a late
        // success would still be noticed.
        RunFor(1);
        // One failed bundle must be reported as one failed load.
        EXPECT_EQ(failed, 1);
        EXPECT_TRUE(log.Contains("WWW load has an error : "));
        EXPECT_TRUE(log.Contains("Fail:" + sceneFile));
        EXPECT_TRUE(log.Contains("Game Load Failed"));
        EXPECT_FALSE(screen->isGameLoaded);
        EXPECT_FALSE(log.Contains("Game Load Complete"));
    }
}

TEST_F(LocalLoadTest, CopiesWhatIsMissingThenLoadsAndOpensTheBundlesScene) {
    Stream(sceneFile, SceneBundle(scene));
    Stream(resourceFile, ResourceBundle());
    Ref<ZOR_LoadingScreen> screen = MakeScreen();
    EXPECT_EQ(screen->assetBundleNames, (std::vector<std::string>{sceneFile, resourceFile}));
    Engine::Step();  // its start asks for the mission scene, which is not here
    // Starts after the first step, which keeps the messages of the screen's own start out of this
    // capture.
    LogCapture log;
    screen->CopyAssetBundles(screen->assetBundleNames[0]);
    // From a plain folder the copy is finished when the call returns. Passing the first name is
    // enough: the second file follows by itself.
    EXPECT_EQ(ReadFile(folders.persistent() / sceneFile), SceneBundle(scene));
    EXPECT_EQ(ReadFile(folders.persistent() / resourceFile), ResourceBundle());

    RunFor(0.6f);  // "CopyComplete" after 0.5 s starts the local load, which ends a frame later
    ASSERT_TRUE(LoadLocalGame::CurrentLoadedGame);
    EXPECT_TRUE(screen->isGameLoaded);
    EXPECT_TRUE(log.Contains("Success:" + sceneFile));
    EXPECT_TRUE(log.Contains("Success:" + resourceFile));
    RunFor(0.6f);  // "LoadFullGame" after 0.5 s opens the bundle's scene
    EXPECT_TRUE(log.Contains("Game Load Complete"));
    EXPECT_TRUE(log.Contains("Scene Name = " + scene));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), scene);
    EXPECT_TRUE(GameObject::Find("Bundled " + scene));

    // Kept across the scene load; it serves the resource bundle's assets until it is unloaded.
    ASSERT_TRUE(LoadLocalGame::CurrentLoadedGame);
    Ref<GameObject> enemy =
        LoadLocalGame::getAssetAccordingToAvailableResource<GameObject>("Prefabs/Soldiers/Enemy");
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->name, "Enemy");
    // These references are taken before the unload so that the test can see afterwards whether
    // their objects are gone. A Ref turns false once its object has been destroyed.
    const Ref<AssetBundle> resources = LoadLocalGame::GetCurrentlyLoadedGameBundle();
    const Ref<GameObject>  loader    = LoadLocalGame::CurrentLoadedGame->gameObject();
    LoadLocalGame::UnLoadCurrentGame();
    EXPECT_FALSE(LoadLocalGame::CurrentLoadedGame);
    EXPECT_FALSE(resources);
    EXPECT_FALSE(enemy) << "objects loaded from it go with it";
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    // The bundle and its assets go at once, but the loader's game object is gone only after the
    // next step.
    Engine::Step();
    EXPECT_FALSE(loader);
    EXPECT_TRUE(GameObject::Find("Bundled " + scene)) << "the open scene stays";
}

// Crosses what is already stored with where the rest comes from. Contents are plain words instead
// of real bundles, since the copy does not look into them; each case ends as soon as the local
// load has begun or the copy has given up.
TEST_F(LocalLoadTest, TheCopySkipsStoredFilesAndStopsAtAMissingSource) {
    ContentServer server;
    ASSERT_TRUE(server.started());
    enum class Source { Files, Address, None };
    const struct {
        const char* name;
        bool        sceneStored, resourceStored;
        Source      source;
        int         copied;  // files copied
        bool        loads;   // the copy completes and the local load starts
    } cases[] = {
        {"both stored", true, true, Source::Files, 0, true},
        {"the resources missing", true, false, Source::Files, 1, true},
        {"both missing", false, false, Source::Files, 2, true},
        {"both missing, from an address", false, false, Source::Address, 2, true},
        {"no source file", false, true, Source::None, 0, false},
        {"no source at the address", true, false, Source::None, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        GameState::GetInstance().currentMission = Mission::k_PathwayToTunnel_Part1;
        // Files left by the case before would be taken for stored ones, or would supply a source
        // that should be missing.
        for (const auto& f : {sceneFile, resourceFile}) {
            Files::Remove(folders.persistent() / f);
            Files::Remove(folders.streaming() / f);
        }
        if (c.sceneStored) Store(sceneFile, "stored");
        if (c.resourceStored) Store(resourceFile, "stored");
        server.streamed.clear();
        // Source::None covers both kinds of missing source: with the scene stored, the path is the
        // server's address, otherwise it is the empty folder.
        if (c.source == Source::Address || (c.source == Source::None && c.sceneStored))
            Application::SetStreamingAssetsPath(server.StreamingUrl());
        else
            Application::SetStreamingAssetsPath(folders.streaming());
        for (const auto& f : {sceneFile, resourceFile}) {
            if (c.source == Source::Files) Stream(f, "copy of " + f);
            if (c.source == Source::Address) server.streamed[f] = "copy of " + f;
        }

        Ref<ZOR_LoadingScreen> screen = MakeScreen();
        LogCapture             log;
        screen->CopyAssetBundles(screen->assetBundleNames[0]);
        // Copying from an address takes an unknown number of steps, so the test waits for either
        // outcome instead of a fixed time.
        ASSERT_TRUE(testnet::StepUntil(
            [&] { return LoadLocalGame::CurrentLoadedGame || log.Contains("the copy stops"); }));
        EXPECT_EQ(log.Count("Copied = "), c.copied);
        EXPECT_EQ(static_cast<bool>(LoadLocalGame::CurrentLoadedGame), c.loads);
        if (!c.loads) {
            EXPECT_TRUE(log.Contains("the copy stops"));
        }
        for (const auto& [f, stored] :
             {std::pair{sceneFile, c.sceneStored}, std::pair{resourceFile, c.resourceStored}}) {
            // A stored file keeps its old content even when a source exists, which shows that it
            // was skipped and not overwritten.
            const std::string expected = stored                     ? "stored"
                                         : c.source == Source::None ? "(missing)"
                                                                    : "copy of " + f;
            EXPECT_EQ(ReadFile(folders.persistent() / f), expected) << f;
        }
    }
}

TEST_F(LocalLoadTest, AssetsComeFromTheResourceBundleWhenOneIsLoaded) {
    LogCapture log;
    // Callers may unload without checking first; this must not even log a warning.
    LoadLocalGame::UnLoadCurrentGame();  // nothing loaded: nothing happens
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);

    // Without one: the shipped resource at the whole path.
    EXPECT_EQ(LoadLocalGame::getAssetAccordingToAvailableResource<GameObject>("Prefabs/MissionRow"),
              Prefabs::Load("Prefabs/MissionRow"));
    Ref<TextAsset> settings =
        LoadLocalGame::getAssetAccordingToAvailableResource<TextAsset>("Settings/AssetBundles");
    ASSERT_TRUE(settings);
    EXPECT_NE(settings->text.find("maxReplyBytes"), std::string::npos);
    // This prefab exists only in the test's resource bundle, so before the load the answer is an
    // empty reference.
    EXPECT_FALSE(LoadLocalGame::getAssetAccordingToAvailableResource("Prefabs/Soldiers/Enemy"));

    // With one: the asset named by the last part, whatever the folders before it.
    Store(sceneFile, SceneBundle(scene));
    Store(resourceFile, ResourceBundle());
    LoadLocalGame::LoadGame();
    Engine::Step();
    ASSERT_TRUE(LoadLocalGame::GetCurrentlyLoadedGameBundle());
    // The call without a type argument returns a general reference, which has to be converted
    // before use.
    Ref<GameObject> enemy =
        LoadLocalGame::getAssetAccordingToAvailableResource("Prefabs/Soldiers/Enemy")
            .As<GameObject>();
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->name, "Enemy");
    // While a bundle is loaded there is no fallback to the shipped resources, although the same
    // path was found above.
    EXPECT_FALSE(LoadLocalGame::getAssetAccordingToAvailableResource("Prefabs/MissionRow"))
        << "a shipped prefab is not in the bundle";
}

// A picture is chosen each time the object is enabled, so switching it off and on draws again.
TEST_F(LocalLoadTest, TheLoadingScreenShowsAPictureOfItsList) {
    const struct {
        const char*              name;
        std::vector<std::string> pictures;
    } cases[] = {{"one picture", {"Loading/1"}},
                 {"three pictures", {"Loading/1", "Loading/2", "Loading/3"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<GameObject>           go      = GameObject::Create("Screen");
        Ref<Image>                image   = go->AddComponent<Image>();
        Ref<LoadingScreenManager> manager = go->AddComponent<LoadingScreenManager>();
        manager->loading                  = image;
        for (const auto& p : c.pictures) manager->allLoadingScreens.push_back(Sprite(p));
        std::set<std::string> shown;
        // With three pictures and an even draw, the chance that one of them is missing after 60
        // rounds is about 3 × (2/3)^60, less than one in a billion.
        for (int i = 0; i < 60; ++i) {
            go->SetActive(false);
            go->SetActive(true);
            shown.insert(image->sprite.name);
        }
        // Equal sets show two things: each picture of the list turned up, and nothing else did.
        EXPECT_EQ(shown, std::set<std::string>(c.pictures.begin(), c.pictures.end()));
    }
}

}  // namespace
