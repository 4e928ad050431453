// Content-bundle downloads against a local server: the request, progress and the stored file;
// the two-step download through the menu's panel to the mission's start; failures shown as
// "Download Error: ..." (a reply that is no bundle only raises the failure event); the panel
// closed during the second download.

#include "core/AssetBundleDownloader.h"
#include "core/ZOR_DownloadingScreen.h"
#include "engine/net/Net.h"
#include "engine/platform/PlatformConfig.h"
#include "tests/core/BundleTestSupport.h"
#include "tests/menus/MenuFixture.h"

namespace {

using namespace bundletest;
using Mission = GameState::AllMissions;

// The value the request has to carry. The log check below searches for a fragment cut from it, so
// both must change together.
constexpr const char* kToken = "$2a$10$Qm7Tn3Vb8Lk2Hd9Rw4Zp6Yc1Sg5Jf0Ue8Ni3Ox7Ea2Ir6Ct9Vl4Kq";
constexpr int         kIndex = 3;  // the mission whose scene the panel downloads

// What the static events reported.
struct Heard {
    std::vector<float> progress;
    int                complete = 0, failed = 0;

    // The handlers point to this object and nothing here removes them, so it has to outlive the
    // downloads it listens to and must not be copied.
    Heard() {
        using D = AssetBundleDownloader;
        D::downloadProgress.Add([this](const Ref<D>& d) { progress.push_back(d->progress); });
        D::downloadComplete.Add([this](const Ref<D>&) { ++complete; });
        D::downloadFailed.Add([this](const Ref<D>&) { ++failed; });
    }
};

class BundleDownloaderTest : public ShippedResourcesTest {
  protected:
    void SetUp() override {
        ShippedResourcesTest::SetUp();
        ASSERT_TRUE(server.started());
    }
    TempDataFolders folders;
    ContentServer   server;
};

// Linux is expected to ask for the Android file. The platform folder belongs to the request alone;
// the stored name goes without it.
TEST_F(BundleDownloaderTest, PostsTokenAndPlatformFileNameAndStoresTheReply) {
    const std::string sceneBytes = SceneBundle("GamePlay3", 1 << 20);
    const std::string resBytes   = ResourceBundle(1 << 20);
    server.SetReplies(sceneBytes, resBytes);
    const struct {
        RuntimePlatform platform;
        bool            isScene;
        const char*     fileName;  // the body's member
        const char*     stored;
    } cases[] = {
        {RuntimePlatform::Android, true, "Android/gameplay3scene.bundle", "gameplay3scene.bundle"},
        {RuntimePlatform::IPhonePlayer, false, "iOS/gameplay3resources.bundle",
         "gameplay3resources.bundle"},
        {RuntimePlatform::LinuxPlayer, true, "Android/gameplay3scene.bundle",
         "gameplay3scene.bundle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        Engine::Reset();
        Application::SetPlatform(c.platform);
        Heard                      heard;
        LogCapture                 log;
        Ref<AssetBundleDownloader> d =
            GameObject::Create("download")->AddComponent<AssetBundleDownloader>();
        d->DownloadGame(server.Url(), "gameplay3", c.isScene);
        // Waits for either event, so a failed download ends the wait at once and is caught by the
        // next check.
        ASSERT_TRUE(testnet::StepUntil([&] { return heard.complete + heard.failed > 0; }));
        ASSERT_EQ(heard.complete, 1);

        // The server keeps the posts of earlier cases, so the last one is this case's.
        const auto post = server.Posts().back();
        EXPECT_EQ(post.contentType, "application/json");
        EXPECT_EQ(nlohmann::json::parse(post.body),
                  (nlohmann::json{{"token", kToken}, {"fileName", c.fileName}}));
        EXPECT_EQ(ReadFile(folders.persistent() / c.stored), c.isScene ? sceneBytes : resBytes);
        ASSERT_TRUE(d->assetBundle);
        EXPECT_EQ(d->assetBundle->name(), c.isScene ? "scene" : "resources");

        // The reply of over 1 MiB is sent in pieces with a pause halfway, so some value between 0
        // and 1 must be reported. Values may repeat but not fall.
        ASSERT_GE(heard.progress.size(), 2u);
        EXPECT_TRUE(std::is_sorted(heard.progress.begin(), heard.progress.end()));
        EXPECT_TRUE(std::any_of(heard.progress.begin(), heard.progress.end(), [](float p) {
            return p > 0 && p < 1;
        })) << "progress while the reply arrives";
        EXPECT_TRUE(log.Contains("WWW is : " + server.Url()));
        // The address may be logged but the token may not, so no line may contain a piece of it.
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.text.find("Qm7Tn3Vb8"), std::string::npos) << line.text;
    }
}

class DownloadPanelTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_TRUE(server.started());
        scene = GameState::GetInstance().SceneName(kIndex);
        lower = Localization::ToLowerInvariant(scene);
    }
    // The menu has to be open before its download screen is taken from it, and the address must be
    // in place before DownloadScene() starts the request.
    void OpenPanel(const std::string& url) {
        OpenMenu();
        screen          = levels->sceneAssetDownloader;
        screen->baseUrl = url;
        levels->DownloadScene(kIndex);
    }
    fs::path Stored(const char* kind) const {
        return folders.persistent() / (lower + kind + ".bundle");
    }

    TempDataFolders            folders;
    ContentServer              server;
    std::string                scene, lower;
    Ref<ZOR_DownloadingScreen> screen;
};

TEST_F(DownloadPanelTest, BothBundlesArriveAndTheMissionStarts) {
    PlayerPrefs::SetInt("MissionsCompleted", 3);
    server.SetReplies(SceneBundle(scene, 1 << 20), ResourceBundle());
    OpenPanel(server.Url());
    ASSERT_TRUE(testnet::StepUntil([&] { return levels->downloadText->text == "100% Done"; }));

    const auto posts = server.Posts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(posts[0].body)["fileName"],
              "Android/" + lower + "scene.bundle");
    EXPECT_EQ(nlohmann::json::parse(posts[1].body)["fileName"],
              "Android/" + lower + "resources.bundle");
    EXPECT_EQ(ReadFile(Stored("scene")), SceneBundle(scene, 1 << 20));
    EXPECT_EQ(ReadFile(Stored("resources")), ResourceBundle());
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty()) << "both decoded bundles let go";
    EXPECT_FALSE(levels->errorText->gameObject()->activeSelf());

    // The full bar for a second, then the mission of the progress count starts.
    Engine::Step();
    // These references turn false once their objects are destroyed, for which the frame stepped
    // just before is allowed.
    EXPECT_FALSE(screen->sceneDownloader || screen->resourceDownloader) << "both objects gone";
    // 0.9 s still falls within the second of the full bar, and 0.2 s more passes it, so the panel
    // has to close between the two checks.
    RunFor(0.9f);
    EXPECT_TRUE(Shown(levels->downloadPanel));
    RunFor(0.2f);
    EXPECT_FALSE(Shown(levels->downloadPanel));
    EXPECT_EQ(GameState::GetInstance().currentMission, Mission::k_PathwayToTunnel_Part1);
    RunFor(1.2f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MissionIntro");
}

// The download is started directly and not by the panel, so the menu does not show its failure.
// With an empty address it fails inside DownloadGame(): no frame is stepped and no POST reaches
// the server.
TEST_F(DownloadPanelTest, AFailureWithoutListenersShowsNothing) {
    OpenMenu();
    LogCapture                 log;
    Ref<AssetBundleDownloader> d =
        GameObject::Create("download")->AddComponent<AssetBundleDownloader>();
    d->DownloadGame("", lower, true);
    EXPECT_TRUE(log.Contains("WWW load has an error : no content server address is set"));
    EXPECT_FALSE(levels->errorText->gameObject()->activeSelf());
    EXPECT_FALSE(d->assetBundle);
    EXPECT_TRUE(server.Posts().empty());
}

TEST_F(DownloadPanelTest, FailuresShowTheirErrorAndAbandonTheDownload) {
    using Mode = ContentServer::Mode;
    const struct {
        const char* name;
        Mode        sceneMode, resourceMode;
        bool        noServer, noAddress;
        const char* setting;
        const char* value;
        const char* error;  // nullptr: nothing shown
    } cases[] = {
        {"an HTTP error", Mode::Status404, Mode::Bundle, false, false, "", "", "HTTP error 404"},
        {"an HTTP error of the second", Mode::Bundle, Mode::Status404, false, false, "", "",
         "HTTP error 404"},
        {"a refused connection", Mode::Bundle, Mode::Bundle, true, false, "", "",
         "Cannot connect to destination host"},
        {"a stall", Mode::Stall, Mode::Bundle, false, false, "bundles.stallTimeout", "0.3",
         "Request timeout"},
        {"a reply over the limit", Mode::Bundle, Mode::Bundle, false, false,
         "bundles.maxReplyBytes", "1000", "Reply too large (over 1000 bytes)"},
        {"no address", Mode::Bundle, Mode::Bundle, false, true, "", "",
         "no content server address is set"},
        {"a reply that is no bundle", Mode::NotBundle, Mode::Bundle, false, false, "", "", nullptr},
    };
    // With 4096 bytes of filler, both bundles are well above the limit of 1000 that one case sets.
    // The stall timeout of 0.3 s is likewise far below the 3 s for which the server holds a reply.
    server.SetReplies(SceneBundle(scene, 4096), ResourceBundle(4096));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The previous case ended with Release(); without this, a stalled reply would return at
        // once and the timeout would not be what fails.
        server.Rearm();
        server.SetMode(true, c.sceneMode);
        server.SetMode(false, c.resourceMode);
        if (*c.setting) PlatformConfig::Set(c.setting, c.value);
        // Each case starts with an older resource file and no scene file, because the case whose
        // second download fails has already stored its scene.
        ASSERT_TRUE(Files::WriteAtomic(Stored("resources"), "kept"));
        Files::Remove(Stored("scene"));
        // A mission is set beforehand so that k_None afterwards shows that the failure cleared it.
        GameState::GetInstance().currentMission = Mission::k_PathwayToTunnel_Part1;
        // Listening starts before the panel opens, because without an address the failure comes at
        // once.
        Heard heard;
        OpenPanel(c.noAddress ? "" : c.noServer ? ClosedPortUrl() : server.Url());
        ASSERT_TRUE(testnet::StepUntil([&] { return heard.failed > 0; }));
        Engine::Step();

        EXPECT_EQ(GameState::GetInstance().currentMission, Mission::k_None);
        EXPECT_FALSE(screen->sceneDownloader || screen->resourceDownloader);
        EXPECT_EQ(levels->errorText->gameObject()->activeSelf(), c.error != nullptr);
        if (c.error) {
            EXPECT_EQ(levels->errorText->text, std::string("Download Error: ") + c.error);
            EXPECT_FALSE(levels->downloadText->gameObject()->activeSelf());
        }
        EXPECT_TRUE(Shown(levels->downloadPanel)) << "the panel stays until it is closed";
        // Only a whole bundle is stored: the stored file is left alone, no partial file.
        EXPECT_EQ(ReadFile(Stored("resources")), "kept");
        // Cases with a good scene reply are left out, since in one of them the scene arrives whole
        // and is stored before the resources fail.
        if (c.sceneMode != Mode::Bundle) {
            EXPECT_FALSE(Files::Exists(Stored("scene")));
        }
        // Temporaries would start with a dot and the bundle's name; rfind() with position 0
        // returns 0 just when the file name has that prefix.
        for (const auto& f : fs::directory_iterator(folders.persistent()))
            EXPECT_NE(f.path().filename().string().rfind("." + lower, 0), 0u)
                << "a temporary left behind: " << f.path();
        PlatformConfig::Clear();
        // Lets a stalled reply go now, so that its handler does not wait out the 3 s.
        server.Release();
    }
}

// The server holds the resource reply, which fixes the moment of closing: the scene has arrived
// and the second request is still running.
TEST_F(DownloadPanelTest, ClosingThePanelDuringTheResourceDownloadAbandonsBoth) {
    server.SetReplies(SceneBundle(scene, 1 << 20), ResourceBundle());
    server.SetMode(false, ContentServer::Mode::Hold);
    GameState::GetInstance().currentMission = Mission::k_PathwayToTunnel_Part1;
    OpenPanel(server.Url());
    // Both conditions are needed, since a request is also in flight during the scene download,
    // before the second object exists.
    ASSERT_TRUE(testnet::StepUntil([&] { return screen->resourceDownloader && Net::InFlight(); }));
    const float bar = screen->downloadBarScaleX;
    EXPECT_GT(bar, 0) << "the scene download moved the bar";
    // Separate references, so that the check after closing follows the objects themselves and not
    // what the screen's members hold by then.
    const Ref<AssetBundleDownloader> first  = screen->sceneDownloader;
    const Ref<AssetBundleDownloader> second = screen->resourceDownloader;
    // Ten frames pass with the request open, in which the bar must keep the value the scene
    // download left.
    for (int i = 0; i < 10; ++i) Engine::Step();
    EXPECT_FLOAT_EQ(levels->downloadBar->fillAmount(), bar) << "the second download leaves it";

    levels->CloseDownloadPanelButton();
    Engine::Step();
    EXPECT_FALSE(Shown(levels->downloadPanel));
    EXPECT_FALSE(first || second) << "both download objects gone";
    EXPECT_EQ(GameState::GetInstance().currentMission, Mission::k_None);
    EXPECT_FLOAT_EQ(levels->downloadBar->fillAmount(), bar);
    EXPECT_EQ(Net::InFlight(), 0) << "the request ended with its object";
    // The held reply is let go after its request has ended, and even then nothing may be stored.
    server.Release();
    EXPECT_FALSE(Files::Exists(Stored("resources")));
}

}  // namespace
