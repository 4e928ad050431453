// World effects: the lightning cycle and its thunder, the roof detector and the rain switch, the
// flare emitter and the torch flare, the reflection refresher's buttons and the small followers.

#include <string>
#include <vector>

#include "engine/audio/AudioHistory.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "mission/ChattDetector.h"
#include "mission/FlareSpawner.h"
#include "mission/FollowScripts.h"
#include "mission/Lightning.h"
#include "mission/ReflectionUpdate.h"
#include "mission/WorldScripts.h"
#include "mission/rainToggle.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

// Runs the lightning, rain, flare, reflection and follower components through real engine frames
// and judges them by scene state, audio history and probe counters. Each test builds its objects,
// steps the engine for a span of game time and compares what it finds with the time that has
// passed. SetUp turns the sound setting on for every test, and the lightning test alone changes
// it. Frames are whole, so waits end slightly late, and the checks either leave a margin for that
// or look just before and just after a deadline.
class WorldEffectsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerPrefs::SetInt("soundfx", 1);
    }
    // Steps whole frames, so a call can end up to one frame late. The deadline is taken from the
    // current time, so the lateness of successive calls adds up.
    static void RunFor(float seconds) {
        const float until = Time::time() + seconds;
        while (Time::time() < until) Engine::Step();
    }
    // The position is written before the next engine step, so the object's first frame already
    // runs at `at`.
    static Ref<GameObject> Spawn(const char* prefab, Vector3 at = {0, 0, 0}) {
        auto obj = Instantiate(Prefabs::Load(prefab));
        EXPECT_TRUE(obj) << "prefab " << prefab;
        obj->transform()->SetPosition(at);
        return obj;
    }
    // Adds up both clips, because the test counts that a thunder came and not which of the two it
    // was.
    static int Thunders() {
        return AudioHistory::Count("Sounds/Thunder1") + AudioHistory::Count("Sounds/Thunder2");
    }

    TempResources files_{GAME_RESOURCES_DIR, {"Scenes"}};
};

// Each flash shows for 0.3 to 2.1 s and brings exactly one thunder clip; the thunder obeys the
// sound setting.
TEST_F(WorldEffectsTest, ALightningCycleHasOneThunderPerFlash) {
    for (int soundfx : {1, 2}) {
        SCOPED_TRACE(soundfx == 1 ? "sound on" : "sound off");
        PlayerPrefs::SetInt("soundfx", soundfx);
        // Without this the second round would start with the thunders of the first and fail its
        // check for zero.
        AudioHistory::Clear();
        auto               storm   = Spawn("Lightning")->GetComponent<Lightning>();
        auto               flash   = storm->lightning;
        int                flashes = 0;
        bool               lit     = false;
        float              litAt   = 0;
        std::vector<float> lengths;
        std::vector<int>   thundersAtEnd;
        const float        until = Time::time() + 200;
        while (Time::time() < until) {
            Engine::Step();
            // `lit` holds the state of the frame before, so a change between the two marks the
            // start or the end of a flash.
            const bool now = flash->activeSelf();
            if (now && !lit) {
                ++flashes;
                litAt = Time::time();
                // The new flash is already counted here, so only the thunders of the earlier ones
                // may exist: at the third flash, 2.
                EXPECT_EQ(Thunders(), soundfx == 1 ? flashes - 1 : 0) << "not before the flash";
            }
            // A flash still showing when the 200 s run out is not recorded, so `lengths` can be
            // one shorter than `flashes`.
            if (!now && lit) {
                lengths.push_back(Time::time() - litAt);
                thundersAtEnd.push_back(Thunders());
            }
            lit = now;
        }
        ASSERT_GE(flashes, 5);
        for (size_t i = 0; i < lengths.size(); ++i) {
            // A length is read at frame ends, so 1.5 frames of 60 Hz, 0.025 s, are allowed on
            // either side: 0.275 s still passes.
            EXPECT_GE(lengths[i], 0.3f - 1.5f / 60) << "flash " << i;
            EXPECT_LE(lengths[i], 2.1f + 1.5f / 60) << "flash " << i;
            EXPECT_EQ(thundersAtEnd[i], soundfx == 1 ? static_cast<int>(i) + 1 : 0)
                << "flash " << i;
        }
        // The step lets the removal happen, so the next round listens to one storm only.
        Destroy(storm->gameObject());
        Engine::Step();
    }
}

// Under a roof on its mask the rain hides; one step into the open shows it at the next detection.
// The switch's first press hides the rain and stops the detection for good.
TEST_F(WorldEffectsTest, TheRoofDetectorAndTheRainSwitch) {
    auto roof = GameObject::Create("Roof");
    roof->transform()->SetPosition(Vector3(0, 5, 0));
    // The slab is 4 m wide around x = 0 and so covers x from -2 to 2; the detector moved to x = 3
    // below stands clear of it.
    roof->AddComponent<BoxCollider>()->size = Vector3(4, 0.2f, 4);
    auto       rain                         = Spawn("Rain");
    auto       switcher                     = rain->GetComponent<rainToggle>();
    auto       detector                     = rain->GetComponentInChildren<ChattDetector>();
    auto       fx                           = switcher->rainFX.at(0);
    LogCapture log;
    RunFor(0.6f);
    EXPECT_FALSE(fx->activeSelf()) << "under the roof";
    EXPECT_TRUE(log.Contains("Chatt"));
    detector->transform()->SetPosition(Vector3(3, 0, 0));
    // The first 0.6 s hold a detection, these 0.2 s do not and the next 0.4 s do. Other waits
    // would move the checks across a detection.
    RunFor(0.2f);
    EXPECT_FALSE(fx->activeSelf()) << "not before the next detection";
    RunFor(0.4f);
    EXPECT_TRUE(fx->activeSelf()) << "in the open";

    switcher->Toggle();
    EXPECT_FALSE(switcher->show);
    EXPECT_FALSE(detector->doDetect);
    EXPECT_FALSE(fx->activeSelf());
    // The detector stands in the open, where a running detection would show the rain again within
    // this time.
    RunFor(1.5f);
    EXPECT_FALSE(fx->activeSelf()) << "detection has stopped";
    switcher->Toggle();
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_TRUE(detector->doDetect);
    // Back under the roof a running detection would hide the rain. It stays visible although
    // doDetect is true again, so the flag alone does not restart the detection.
    detector->transform()->SetPosition(Vector3(0, 0, 0));
    RunFor(1.5f);
    EXPECT_TRUE(fx->activeSelf()) << "an ended detection does not start again";
}

// With the defaults it rises for 8 s, slowing down, and goes: 4 x 8 - 0.5 x 0.5 x 8² = 16 m.
TEST_F(WorldEffectsTest, ATorchFlareRisesForEightSecondsAndGoes) {
    auto flare = Spawn("FlareSpawner", Vector3(0, 1, 0))->GetComponent<FlareSpawner>();
    RunFor(flare->spawnDelay + 0.05f);
    auto torches = FindObjectsOfType<TorchFlare>();
    ASSERT_EQ(torches.size(), 1u) << "one flare after the delay";
    auto  torch = torches[0];
    // The huge first `lastStep` lets the first comparison pass, as no earlier step exists.
    float last = torch->transform()->position().y, lastStep = 1e9f;
    RunFor(0.5f);
    // Speed falls from 4 by 0.5 per second, so it reaches 0.1 after 7.8 s. The loop has to end
    // before the removal at 8 s, because its body reads the torch right after the step.
    while (torch && torch->startSpeed > 0.1f) {
        Engine::Step();
        const float y = torch->transform()->position().y;
        EXPECT_LE(y - last, lastStep + 1e-5f) << "slowing down";
        lastStep = y - last;
        last     = y;
    }
    const float born = flare->spawnDelay;
    // Turns the moment 7.9 s after birth into the time still to run, which relies on the test's
    // clock having started at 0. The height gained by then is 4 x 7.9 - 0.25 x 7.9², about 16 m.
    RunFor(born + 7.9f - Time::time());
    ASSERT_TRUE(torch);
    EXPECT_NEAR(torch->transform()->position().y, 1 + 16, 0.2f);
    RunFor(0.2f);
    EXPECT_FALSE(torch);
}

TEST_F(WorldEffectsTest, TheTimeSlicingButtonCyclesBackToItsStart) {
    auto obj              = GameObject::Create("Probe");
    auto probe            = obj->AddComponent<ReflectionProbe>();
    auto label            = GameObject::Create("Label")->AddComponent<Text>();
    auto refresher        = obj->AddComponent<ReflectionUpdate>();
    refresher->buttonText = label;
    Engine::Step();
    using Slicing = ReflectionProbeTimeSlicingMode;
    struct Press {
        Slicing     slicing;
        const char* text;
    };
    // The order matters: each press moves on from the mode the last one left, and the third
    // returns to the starting one.
    const Press presses[] = {{Slicing::IndividualFaces, "Individual Faces"},
                             {Slicing::NoTimeSlicing, "No Time Slicing"},
                             {Slicing::AllFacesAtOnce, "All Faces at once"}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.text);
        refresher->ChangeTimeSlicingButton();
        EXPECT_EQ(probe->timeSlicingMode, p.slicing);
        EXPECT_EQ(label->text, p.text);
    }
    EXPECT_EQ(refresher->_timeSlicingMode, ReflectionUpdate::TimeSlicingMode::AllFaces);

    using Mode                         = ReflectionProbeRefreshMode;
    // Index 7 lies outside the three modes. It follows index 3, so its row holds whether such an
    // index selects ViaScripting or leaves the mode as it was.
    const std::pair<int, Mode> modes[] = {{1, Mode::EveryFrame},
                                          {2, Mode::OnAwake},
                                          {3, Mode::ViaScripting},
                                          {7, Mode::ViaScripting}};
    for (const auto& [index, mode] : modes) {
        refresher->ChangeRefreshMode(index);
        EXPECT_EQ(probe->refreshMode, mode) << index;
    }
}

TEST_F(WorldEffectsTest, TheProbeRendersEveryRefreshTimeWhileDrawing) {
    auto obj               = GameObject::Create("Probe");
    auto probe             = obj->AddComponent<ReflectionProbe>();
    auto refresher         = obj->AddComponent<ReflectionUpdate>();
    refresher->refreshTime = 0.5f;
    // Renders fall at 0.5, 1, 1.5 and 2 s; the extra 0.05 s keeps the fourth inside the wait
    // despite frame rounding.
    RunFor(2.05f);
    EXPECT_EQ(probe->renderCount(), 4);
    refresher->drawReflection = false;
    RunFor(2);
    EXPECT_EQ(probe->renderCount(), 5) << "the wait under way ends with one more";
}

// The follower keeps its own height; once its target has gone it removes itself the next frame.
TEST_F(WorldEffectsTest, AnXZFollowerRemovesItselfAfterItsTarget) {
    auto target = GameObject::Create("Jeep");
    // Target and marker differ in height, 7 against 20, so the expected (3, 20, 4) shows x and z
    // copied and y kept.
    target->transform()->SetPosition(Vector3(3, 7, 4));
    target->transform()->SetRotation(Quat::Euler(0, 90, 0));
    auto marker = GameObject::Create("Marker");
    marker->transform()->SetPosition(Vector3(0, 20, 0));
    auto follow           = marker->AddComponent<XZFollow>();
    follow->target        = target->transform();
    follow->allowRotation = true;
    Engine::Step();
    EXPECT_EQ(marker->transform()->position(), Vector3(3, 20, 4));
    EXPECT_NEAR(marker->transform()->eulerAngles().y, 90, 1e-3f);
    Destroy(target);
    // The target still exists while the follower runs in this frame; only the next frame finds it
    // missing.
    Engine::Step();
    EXPECT_TRUE(marker) << "the target went at the end of that frame";
    Engine::Step();
    EXPECT_FALSE(marker);
}

// Small timed scripts: a timed removal after its first frame, a texture scrolling per physics
// step, a rotation lock opposite the grenade camera.
TEST_F(WorldEffectsTest, SmallScriptsOnTheirClocks) {
    auto doomed = GameObject::Create("Smoke");
    doomed->AddComponent<DestroyTimed>();
    auto belt                                         = GameObject::Create("Belt");
    belt->AddComponent<MeshRenderer>()->materialNames = {"Belt"};
    auto scroll                                       = belt->AddComponent<TextureOffsetIterate>();
    // The camera stands tagged and turned before the lock is added, so the lock can find it from
    // its wake-up on.
    auto cam                                          = GameObject::Create("GrenadeCam");
    cam->tag                                          = "grenadeCam";
    cam->transform()->SetRotation(Quat::Euler(0, 30, 0));
    auto holder = GameObject::Create("Holder");
    auto lock   = GameObject::Create("Arrow");
    lock->transform()->SetParent(holder->transform());
    lock->AddComponent<ChildRotationLock>();
    EXPECT_FALSE(lock->transform()->parent()) << "it leaves its parent on waking";
    RunFor(1);
    // The added 0.5 rounds to the nearest step, since a quotient such as 49.999 would otherwise be
    // cut to 49.
    const int steps = static_cast<int>(Time::fixedTime() / Time::fixedDeltaTime() + 0.5f);
    EXPECT_NEAR(scroll->mat->mainTextureOffset().x, 0.01f * static_cast<float>(steps), 1e-4f);
    // Opposite the camera's 30 degrees is 30 + 180 = 210.
    EXPECT_NEAR(lock->transform()->eulerAngles().y, 210, 1e-3f);
    // The two waits bracket the 10 s: 1 + 8.9 = 9.9 s, then 10.1 s.
    RunFor(8.9f);
    EXPECT_TRUE(doomed);
    RunFor(0.2f);
    EXPECT_FALSE(doomed) << "10 s after its first frame";
}

}  // namespace
