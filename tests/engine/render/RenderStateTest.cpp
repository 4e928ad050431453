// Render settings per scene, quality levels, particle systems and probes.

#include "engine/base/Time.h"
#include "engine/io/Resources.h"
#include "engine/render/Cursor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/io/IoTestSupport.h"

namespace {

// Checks the rendering state that scenes and game code set: scene render settings, quality level,
// particle cycles, probes, trails, the screen and the cursor. Much of it is global, so it outlives
// a scene and has to be put back by a scene load or by Engine::Reset, and several tests check just
// that. Scene tests write small JSON files into the fixture's folder and boot from them. Particle
// tests rely on the fixed frame time of 0.01 s to count frames exactly.
class RenderStateTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::SetFrameTime(0.01f);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The root points into dir_, which is removed after this, so it must not stay set for
        // later tests.
        Resources::SetRoot({});
    }
    // Settings is pasted into the scene as raw JSON, so it must be a complete value, braces
    // included. The scene has no objects.
    void WriteScene(const std::string& name, const std::string& settings) {
        WriteFile(dir_ / ("Scenes/" + name + ".json"),
                  R"({"settings": )" + settings + R"(, "objects": []})");
        Resources::SetRoot(dir_.Path());
    }
    TempDir dir_;
};

TEST_F(RenderStateTest, EachSceneStartsFromTheDefaultsPlusItsOwnRenderSettings) {
    // Two entries are bad on purpose: fogDensity holds text and bloom is not a known setting. Each
    // costs one warning, and the entries around them still apply.
    WriteScene("Fog", R"({"render": {
        "fog": true, "fogMode": "Linear", "fogStartDistance": 20, "fogEndDistance": 90,
        "fogColor": [0.4, 0.55, 0.53], "ambientMode": 3, "ambientSkyColor": [0.24, 0.24, 0.24, 1],
        "skybox": "SkyNight", "fogDensity": "thick", "bloom": 1}})");
    // Has no render section, so loading it must give the plain defaults and nothing left over from
    // "Fog".
    WriteScene("Plain", R"({"nav": {}})");
    LogCapture log;
    ASSERT_TRUE(Engine::Boot("Fog"));
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::Linear);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, 20);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 90);
    // The file gives three numbers; the missing alpha becomes 1.
    EXPECT_EQ(RenderSettings::fogColor, Color(0.4f, 0.55f, 0.53f, 1));
    EXPECT_EQ(RenderSettings::ambientMode, AmbientMode::Flat);
    // ambientLight is the same value as ambientSkyColor, which is the key the file sets. A write
    // to ambientLight below shows in the other in the same way.
    EXPECT_EQ(RenderSettings::ambientLight, Color(0.24f, 0.24f, 0.24f, 1));
    EXPECT_EQ(RenderSettings::skyboxName(), "SkyNight");
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.01f);  // the bad value is skipped
    EXPECT_TRUE(log.Contains("Scene 'Fog': render setting \"fogDensity\" has a bad value"));
    EXPECT_TRUE(log.Contains("Scene 'Fog': render setting \"bloom\" is unknown"));
    EXPECT_EQ(log.Lines().size(), 2u);

    RenderSettings::ambientLight = Color::black;  // the game changes it during play
    EXPECT_EQ(RenderSettings::ambientSkyColor, Color::black);
    SceneManager::LoadScene("Plain");
    // The new scene is loaded during this step, so its settings are read only afterwards.
    Engine::Step();
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::skyboxName(), "");
    EXPECT_NE(RenderSettings::ambientSkyColor, Color::black);
}

TEST_F(RenderStateTest, RenderValuesBeyondTheirRangeAreSkipped) {
    // 20000 nested arrays: the setting must be refused without printing the value into the log.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38. 4294967297 is 2^32
    // + 1 and would turn into 1 if it were cut to 32 bits. Both must be refused, not converted.
    const struct {
        const char* name;
        std::string render;
        const char* logged;
    } cases[] = {
        {"a density beyond the float range", R"({"fogDensity": 1e39})",
         "render setting \"fogDensity\" has a bad value 1e+39"},
        {"a colour beyond the float range", R"({"fogColor": [1, 1e300, 1]})",
         "render setting \"fogColor\" has a bad value"},
        {"a mode number beyond 32 bits", R"({"fogMode": 4294967297})",
         "render setting \"fogMode\" has a bad value 4294967297"},
        {"a colour nested 20000 deep", R"({"fogColor": )" + deep + "}",
         "render setting \"fogColor\" has a bad value (nested too deep to show)"},
    };
    for (const auto& c : cases) {
        // The settings are global, so each case starts again from the defaults.
        RenderSettings::ResetToDefaults();
        LogCapture log;
        RenderSettings::ApplySceneSettings(R"({"render": )" + c.render + "}", "Bad");
        EXPECT_TRUE(log.Contains(std::string("Scene 'Bad': ") + c.logged)) << c.name;
        // All three settings are compared in every case, so a bad value may change neither its own
        // setting nor another.
        EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.01f) << c.name;
        EXPECT_EQ(RenderSettings::fogColor, Color(0.5f, 0.5f, 0.5f, 1)) << c.name;
        EXPECT_EQ(RenderSettings::fogMode, FogMode::ExponentialSquared) << c.name;
    }
}

TEST_F(RenderStateTest, QualityLevelStaysWithinTheNamedLevels) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    LogCapture log;
    struct Case {
        int  set, expected;
        bool warned;
    };
    // A level out of range is moved to the nearest one with a warning: 2 becomes 1 and -1 becomes
    // 0. The last case starts from level 1 and ends on 0, so the call is not simply ignored.
    const Case cases[] = {{0, 0, false}, {1, 1, false}, {2, 1, true}, {-1, 0, true}};
    for (const Case& c : cases) {
        log.Clear();
        QualitySettings::SetQualityLevel(c.set);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.expected) << c.set;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1 : 0) << c.set;
    }
}

TEST_F(RenderStateTest, ParticleSystemsRunTheirCycleOnGameTime) {
    Ref<GameObject>     root  = GameObject::Create("Explosion");
    Ref<ParticleSystem> fire  = root->AddComponent<ParticleSystem>();
    Ref<GameObject>     child = GameObject::Create("Smoke");
    child->transform()->SetParent(root->transform());
    Ref<ParticleSystem> smoke = child->AddComponent<ParticleSystem>();
    EXPECT_TRUE(fire->isPlaying());  // play on awake
    // Without an argument Stop and Play reach the child systems too; Play(false) below starts this
    // one alone.
    fire->Stop();
    EXPECT_TRUE(fire->isStopped());
    EXPECT_TRUE(smoke->isStopped());  // with its children

    fire->loop     = false;
    fire->duration = 0.5f;
    fire->Play(false);
    EXPECT_FALSE(smoke->isPlaying());
    // 30 frames of 0.01 s. The second spent paused does not count, so time stays near 0.3; the
    // tolerance covers the rounding of the added frame times.
    Engine::RunFor(0.3f);
    fire->Pause();
    Engine::RunFor(1.0f);
    EXPECT_TRUE(fire->isPaused());
    EXPECT_NEAR(fire->time(), 0.3f, 1e-4f);
    fire->Play();  // resumes; starts the child
    EXPECT_TRUE(smoke->isPlaying());
    // 0.3 + 0.19 = 0.49 is just short of the duration of 0.5, and the next 0.02 takes it to 0.51.
    // Had Play started from zero instead of resuming, the effect would still run at that point.
    Engine::RunFor(0.19f);
    EXPECT_TRUE(fire->isPlaying());
    Engine::RunFor(0.02f);
    EXPECT_FALSE(fire->isPlaying());
    EXPECT_TRUE(smoke->isPlaying());  // looping

    smoke->enableEmission = false;
    EXPECT_FALSE(smoke->isEmitting());
    smoke->enableEmission = true;
    EXPECT_TRUE(smoke->isEmitting());
    // Deactivating the object stops its system at once, with no step in between.
    child->SetActive(false);
    EXPECT_TRUE(smoke->isStopped());
}

TEST_F(RenderStateTest, ProbesTrailsAndLightsKeepWhatTheGameAsked) {
    Ref<GameObject>      go    = GameObject::Create("Probe");
    Ref<ReflectionProbe> probe = go->AddComponent<ReflectionProbe>();
    Engine::Step();
    EXPECT_EQ(probe->RenderProbe(), 1);
    EXPECT_EQ(probe->RenderProbe(), 2);
    // This is the number of the frame, not of the render: one step has run, though the probe was
    // rendered twice.
    EXPECT_EQ(probe->lastRenderFrame(), 1);
    Ref<TrailRenderer> trail = go->AddComponent<TrailRenderer>();
    trail->time              = -trail->time;  // a pooled tracer hides its trail this way
    trail->Clear();
    EXPECT_EQ(trail->clearCount(), 1);
    // The trail's time was 5 by default, and Clear leaves the negated value alone.
    EXPECT_FLOAT_EQ(trail->time, -5);
}

TEST_F(RenderStateTest, ResetRestoresTheDefaults) {
    RenderSettings::fog = true;
    // The setting refers to a light in the scene, and after the reset it must be empty.
    RenderSettings::sun = GameObject::Create("Sun")->AddComponent<Light>();
    QualitySettings::SetQualityLevel(0);
    Screen::SetResolution(640, 480, false);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    Cursor::visible   = false;
    Cursor::lockState = CursorLockMode::Locked;
    Engine::Reset();
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_FALSE(RenderSettings::sun);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_TRUE(Cursor::visible);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
}

}  // namespace
