// The clip player: wrap modes and backward play, cross-fades, queues, curves on fields and the
// transform, events, bad names and clip files.

#include <functional>

#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/engine/io/IoTestSupport.h"

namespace {

// A clip whose curve moves Dial.needle from `from` to `to` over its length.
std::shared_ptr<AnimationClip> Ramp(const char* name, float length, WrapMode mode, float from = 0,
                                    float to = 1) {
    auto c      = std::make_shared<AnimationClip>();
    c->name     = name;
    c->length   = length;
    c->wrapMode = mode;
    // The keys lie at 0 and at the clip's length, so with the default values needle tells how far
    // through the clip the sample was taken. Equal ends give a constant, which the cross-fade test
    // uses.
    c->SetCurve("", "Dial", "needle", AnimationCurve::Linear({{0, from}, {length, to}}));
    return c;
}

class AnimationTest : public AnimTest {
  protected:
    void SetUp() override {
        // The base class resets the engine, so the object has to be made after it.
        AnimTest::SetUp();
        MakeObject();
    }
    // Kept apart from SetUp because the table tests call it after each Restart: the reset leaves
    // the old object behind, and the three members must point to the new one.
    void MakeObject() {
        go   = GameObject::Create("gun");
        dial = go->AddComponent<Dial>();
        anim = go->AddComponent<Animation>();
    }
    Ref<GameObject> go;
    Ref<Dial>       dial;
    Ref<Animation>  anim;
};

TEST_F(AnimationTest, WrapModesAndBackwardPlaySampleTheClipWhereTheyShould) {
    struct Case {
        const char* name;
        WrapMode    mode;
        float       speed;
        float       startNormalized;
        int         frames;
        float       needle;      // the ramp 0..1 over 1 s
        float       normalized;  // the state's time afterwards
        bool        playing;
    };
    // One frame is 1/8 s, so 10 frames make 1.25 s. The loop then samples at 0.25, and the
    // ping-pong, on its way back, at 1 - 0.25 = 0.75, while the state's time runs on to 1.25 in
    // both. Backward at speed -2, 6 frames cover 1.5 s and lead from 1 to -0.5, where the clamp
    // samples the start. A clip that ends in Once mode leaves the last sampled value on the field
    // although its time returns to 0.
    const Case cases[] = {
        {"once ends and rewinds", WrapMode::Once, 1, 0, 12, 1, 0, false},
        {"loop wraps", WrapMode::Loop, 1, 0, 10, 0.25f, 1.25f, true},
        {"ping-pong returns", WrapMode::PingPong, 1, 0, 10, 0.75f, 1.25f, true},
        {"clamp holds the end", WrapMode::ClampForever, 1, 0, 12, 1, 1.5f, true},
        {"backward from the end", WrapMode::Once, -1, 1, 2, 0.75f, 0.75f, true},
        {"backward once stops at 0", WrapMode::Once, -1, 1, 12, 0, 0, false},
        {"backward clamp goes below 0", WrapMode::ClampForever, -2, 1, 6, 0, -0.5f, true},
        {"half speed", WrapMode::Loop, 0.5f, 0, 4, 0.25f, 0.25f, true},
    };
    for (const Case& c : cases) {
        Restart();
        MakeObject();
        anim->AddClip(Ramp("Sprint", 1, c.mode));
        AnimationState& s = (*anim)["Sprint"];
        s.speed           = c.speed;
        // The start is set before Play, and the backward rows count on Play leaving it there.
        s.SetNormalizedTime(c.startNormalized);
        anim->Play("Sprint");
        Engine::RunFrames(c.frames);
        EXPECT_FLOAT_EQ(dial->needle, c.needle) << c.name;
        EXPECT_FLOAT_EQ(s.normalizedTime(), c.normalized) << c.name;
        EXPECT_EQ(anim->IsPlaying("Sprint"), c.playing) << c.name;
    }
}

TEST_F(AnimationTest, ACrossFadeBlendsByWeightAndStopsTheOldClip) {
    // Both clips are constant, 0 and 10, so needle shows the blend alone: it is ten times the
    // weight of "Fire", wherever the two clips stand in time.
    anim->AddClip(Ramp("Ready", 1, WrapMode::Loop, 0, 0));
    anim->AddClip(Ramp("Fire", 1, WrapMode::Loop, 10, 10));
    anim->Play("Ready");
    Engine::Step();
    EXPECT_FLOAT_EQ(dial->needle, 0);

    anim->CrossFade("Fire", 0.5f);
    Engine::RunFrames(2);  // halfway through the fade
    EXPECT_FLOAT_EQ((*anim)["Fire"].weight, 0.5f);
    EXPECT_FLOAT_EQ(dial->needle, 5);
    EXPECT_TRUE(anim->IsPlaying("Ready"));
    // Four frames of 1/8 s complete the 0.5 s fade; from then on the old clip must be stopped, not
    // just left playing at weight 0.
    Engine::RunFrames(2);
    EXPECT_FLOAT_EQ(dial->needle, 10);
    EXPECT_FALSE(anim->IsPlaying("Ready"));
    EXPECT_FLOAT_EQ((*anim)["Ready"].weight, 0);
}

TEST_F(AnimationTest, QueuedClipsStartOneAfterAnotherWhenTheClipsBeforeThemEnd) {
    struct Case {
        const char* name;
        float       fade;
        int         pullStartFrame;  // frames of 1/8 s after the queueing
        int         fireStartFrame;
        int         endFrame;
    };
    // Without a fade the clips follow end to end, at frames 4 and 8, and the last ends at 12. With
    // a fade of 2 frames "Pull" runs from 2 to 6, so "Fire" starts at 4 and ends at 8.
    const Case cases[] = {
        {"played", 0, 4, 8, 12},          // each clip lasts 0.5 s = 4 frames
        {"cross-faded", 0.25f, 2, 4, 8},  // each starts 0.25 s before the one ahead ends
    };
    for (const Case& c : cases) {
        Restart();
        MakeObject();
        for (const char* n : {"Ready", "Pull", "Fire"})
            anim->AddClip(Ramp(n, 0.5f, WrapMode::Once));
        anim->Play("Ready");
        // Both calls come before the first frame, so "Fire" has to wait for the queued "Pull" and
        // not for "Ready", the clip playing at that moment.
        anim->CrossFadeQueued("Pull", c.fade);
        anim->CrossFadeQueued("Fire", c.fade);
        int pullAt = -1, fireAt = -1;
        // Runs past the later of the two end frames, 12, so that the silence after the last clip
        // is checked too.
        for (int frame = 1; frame <= 16; ++frame) {
            Engine::Step();
            // Notes the first frame alone. A clip that is still waiting must not count as playing,
            // or this would record frame 1.
            if (pullAt < 0 && anim->IsPlaying("Pull")) pullAt = frame;
            if (fireAt < 0 && anim->IsPlaying("Fire")) fireAt = frame;
            EXPECT_EQ(anim->isPlaying(), frame < c.endFrame) << c.name << " frame " << frame;
        }
        EXPECT_EQ(pullAt, c.pullStartFrame) << c.name;
        EXPECT_EQ(fireAt, c.fireStartFrame) << c.name;
    }
}

TEST_F(AnimationTest, CurvesDriveFloatFieldsAndTransformPartsBlendedByWeight) {
    auto c    = std::make_shared<AnimationClip>();
    c->name   = "Kick";
    c->length = 1;
    // The last two numbers of each key are its tangents; at zero they make the curve flat at both
    // ends, unlike the straight lines below.
    c->SetCurve("", "Dial", "other", AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}));
    c->SetCurve("Barrel", "Transform", "localPosition.z",
                AnimationCurve::Linear({{0, 0}, {1, -2}}));
    c->SetCurve("Barrel", "Transform", "localEulerAngles.x",
                AnimationCurve::Linear({{0, 0}, {1, 90}}));
    // This curve and the next have no usable target: the field is an int, and no child has the
    // name. Each may log one message over the two frames and must not stop the other curves.
    c->SetCurve("", "Dial", "notCurveable", AnimationCurve::Linear({{0, 0}, {1, 1}}));
    c->SetCurve("Missing", "Dial", "needle", AnimationCurve::Linear({{0, 0}, {1, 1}}));
    Ref<GameObject> barrel = GameObject::Create("Barrel");
    barrel->transform()->SetParent(go->transform());
    // The three parts differ, so it shows that the curve replaces z, 3 becoming -0.5, and leaves x
    // at 1.
    barrel->transform()->SetLocalPosition({1, 2, 3});

    LogCapture log;
    anim->AddClip(c);
    anim->Play("Kick");
    Engine::RunFrames(2);  // 0.25 s: Hermite with flat ends gives 3s^2 - 2s^3
    // At s = 0.25 this is 3/16 - 2/64 = 0.15625. The straight curves give a quarter of their end
    // values: -0.5 and 22.5 degrees.
    EXPECT_FLOAT_EQ(dial->other, 0.15625f);
    EXPECT_FLOAT_EQ(barrel->transform()->localPosition().z, -0.5f);
    EXPECT_FLOAT_EQ(barrel->transform()->localPosition().x, 1) << "other axes stay";
    EXPECT_NEAR(barrel->transform()->localEulerAngles().x, 22.5f, 1e-3f);
    EXPECT_EQ(dial->notCurveable, 0);
    EXPECT_EQ(log.Count("not a registered float field"), 1);
    EXPECT_EQ(log.Count("no such child"), 1);
}

TEST_F(AnimationTest, EventsCallTheirMethodOncePerPassWithTheirArgument) {
    struct Case {
        const char*              name;
        WrapMode                 mode;
        float                    speed;
        int                      frames;
        std::vector<std::string> calls;
    };
    // The clip lasts 0.5 s, or 4 frames. In 8 frames the loop wraps twice, and each wrap calls the
    // end's Tick and then the start's. The ping-pong turns at the end with a single Tick, passes
    // Mark again on the way back and finishes on the Tick at 0.
    const Case cases[] = {
        {"once", WrapMode::Once, 1, 12, {"Tick", "Mark 3", "Tick"}},  // 0, 0.25 and the end
        // A loop's wrap passes both the end and the start.
        {"loop",
         WrapMode::Loop,
         1,
         8,
         {"Tick", "Mark 3", "Tick", "Tick", "Mark 3", "Tick", "Tick"}},
        {"backward", WrapMode::Once, -1, 12, {"Tick", "Mark 3", "Tick"}},
        {"ping-pong", WrapMode::PingPong, 1, 8, {"Tick", "Mark 3", "Tick", "Mark 3", "Tick"}},
    };
    for (const Case& c : cases) {
        Restart();
        MakeObject();
        auto clip = Ramp("Reload", 0.5f, c.mode);
        // The events are added out of time order, 0.25 before 0, yet the calls are expected in the
        // order in which play reaches them.
        clip->AddEvent({0.25f, "Mark", Value(3)});
        clip->AddEvent({0, "Tick", Value()});
        clip->AddEvent({0.5f, "Tick", Value()});
        anim->AddClip(clip);
        (*anim)["Reload"].speed = c.speed;
        // Has to follow the setting of the speed: with a negative speed the rewind goes to the end
        // of the clip, where the backward row needs to start to pass all three events.
        anim->Rewind("Reload");
        anim->Play("Reload");
        Engine::RunFrames(c.frames);
        EXPECT_EQ(dial->calls, c.calls) << c.name;
    }
}

TEST_F(AnimationTest, RewindAndCrossFadeRestartAClipThatStillPlays) {
    auto clip = Ramp("Fire", 0.5f, WrapMode::Once);
    clip->AddEvent({0.125f, "Mark", Value(1)});
    anim->AddClip(clip);
    anim->CrossFade("Fire", 0.125f);
    // Three frames reach 0.375 s, past the event at 0.125 s, which gives the first "Mark 1".
    Engine::RunFrames(3);
    anim->Rewind("Fire");
    anim->CrossFade("Fire", 0.125f);
    // From 0 again, two frames reach 0.25 s and pass the event a second time. Without the restart
    // they would lead from 0.375 to 0.625 s, beyond the clip's end and with no second call.
    Engine::RunFrames(2);
    EXPECT_EQ(dial->calls, (std::vector<std::string>{"Mark 1", "Mark 1"}));
    EXPECT_FLOAT_EQ((*anim)["Fire"].time, 0.25f);
}

TEST_F(AnimationTest, ACopyOfTheObjectAnimatesItselfWithTheSameClipsAndController) {
    AnimatorController::Add("Soldier", R"({"parameters": [{"name": "state", "type": "Int"}],
        "layers": [{"states": [{"name": "Idle", "behaviours": ["RecordHook"]}]}]})");
    Ref<Animator> animator              = go->AddComponent<Animator>();
    animator->runtimeAnimatorController = "Soldier";
    anim->AddClip(Ramp("Fire", 1, WrapMode::Loop));
    (*anim)["Fire"].speed = 2;

    // The copy is made before any frame has run, so both animators enter "Idle" in the frames
    // below and the log holds two entries.
    Ref<GameObject> copy = Instantiate(go);
    copy->GetComponent<Animation>()->Play("Fire");
    copy->GetComponent<Animator>()->SetInteger("state", 3);
    Engine::RunFrames(2);
    // Two frames are 0.25 s, doubled by the speed of 2 to 0.5; a copy with the speed left at 1
    // would show 0.25.
    EXPECT_FLOAT_EQ(copy->GetComponent<Dial>()->needle, 0.5f) << "the clip's speed is copied";
    EXPECT_FLOAT_EQ(dial->needle, 0) << "the original is not animated";
    EXPECT_EQ(animator->GetInteger("state"), 0);
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"Enter Idle", "Enter Idle"}));
}

// Three different calls ask for the same missing name and share one message. The state handed out
// by the index operator can be written to, but it adds no clip and starts nothing.
TEST_F(AnimationTest, UnknownClipsAreLoggedOnceAndGiveADetachedState) {
    LogCapture log;
    EXPECT_FALSE(anim->Play("Nope"));
    anim->CrossFade("Nope");
    (*anim)["Nope"].speed = -1;
    Engine::Step();
    EXPECT_EQ(log.Count("no clip 'Nope'"), 1);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->GetClipCount(), 0);
}

TEST_F(AnimationTest, ClipFilesComeFromTheResourcesAndTheDefaultClipPlaysOnEnable) {
    TempDir dir;
    // Holds four faults: a curve without a field, an event without a function, an unknown wrap
    // mode and a clip without a name. Just the last costs its clip; the other two clips load
    // without the faulty parts.
    WriteFile(dir / "Animations/Camera.json", R"({"clips": [
        {"name": "CameraLand", "length": 0.5, "wrapMode": "Once",
         "curves": [{"type": "Dial", "field": "needle", "keys": [[0, 0], [0.5, 4]]},
                    {"type": "Dial", "keys": [[0, 0]]}],
         "events": [{"time": 0.25, "function": "Mark", "argument": 7}, {"time": 0.1}]},
        {"name": "CameraJump", "length": 1, "wrapMode": "Sideways"},
        {"length": 1}]})");
    WriteFile(dir / "Animations/Broken.json", R"({"clips": [)");
    Resources::SetRoot(dir.Path());

    struct Case {
        const char* file;
        int         clips;
        int         errors;
        int         warnings;  // bad curve, bad event, bad wrap mode, nameless clip
    };
    const Case cases[] = {{"Camera", 2, 0, 4}, {"Broken", 0, 1, 0}, {"Missing", 0, 1, 0}};
    for (const Case& c : cases) {
        // A new capture for each file starts its counts from zero.
        LogCapture log;
        EXPECT_EQ(AnimationClip::LoadFile(c.file).size(), static_cast<size_t>(c.clips)) << c.file;
        // The second load must add no messages: the counts below are those of a single load, for
        // the broken and the missing file as well.
        AnimationClip::LoadFile(c.file);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.file;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << c.file;
    }

    // As scene data sets it: fields before the object wakes, through an inactive template.
    Ref<GameObject> cam = GameObject::Create("camera");
    // While the object is inactive the Animation does not wake, so the file list and the default
    // clip are in place when SetActive(true) enables it.
    cam->SetActive(false);
    Ref<Dial>      d = cam->AddComponent<Dial>();
    Ref<Animation> a = cam->AddComponent<Animation>();
    a->clips         = {"Camera"};
    a->clip          = "CameraLand";
    cam->SetActive(true);
    // Two frames reach 0.25 s, half of the clip, so needle is half of 4. The event lies exactly on
    // that time and must already have been called.
    Engine::RunFrames(2);
    EXPECT_EQ(a->GetClipCount(), 2);
    EXPECT_FLOAT_EQ(d->needle, 2);
    EXPECT_EQ(d->calls, std::vector<std::string>{"Mark 7"});
    // The root outlives this test, while the temporary folder does not, so it is put back for the
    // tests that follow.
    Resources::SetRoot({});
}

}  // namespace
