// Playback on the game clock: when isPlaying ends, what holds a source, and what the history
// records.

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

// Plays its source from Update, as game code does.
class PlaysInUpdate : public Behaviour {
    COMPONENT(PlaysInUpdate, Behaviour)
  public:
    Ref<AudioSource> source;

  protected:
    // Plays in the first Update after the source is set, then lets go of it. Without the reset
    // each later frame would play the clip again and it would not run out.
    void Update() override {
        if (source) source->Play();
        source = nullptr;
    }
};

REGISTER_COMPONENT(PlaysInUpdate) {}

// A clip lasts its length divided by the size of its pitch: 0.5 s at pitch -2 takes 0.25 s. Pitch
// 0 makes no progress and so has no end, and an empty clip still holds the source for a frame.
TEST_F(AudioTest, IsPlayingEndsWithTheClipAtItsPitch) {
    struct Case {
        const char* name;
        float       length;
        float       pitch;
        bool        loop;
        float       expected;  // s of game time until silent; -1: still playing after 3 s
    };
    const Case cases[] = {
        {"pitch 1", 0.5f, 1, false, 0.5f},      {"pitch 2 halves it", 0.5f, 2, false, 0.25f},
        {"pitch 0.5", 0.5f, 0.5f, false, 1.0f}, {"negative pitch", 0.5f, -2, false, 0.25f},
        {"loop never ends", 0.5f, 1, true, -1}, {"pitch 0 never ends", 0.5f, 0, false, -1},
        {"empty clip", 0, 1, false, kFrame},
    };
    for (const Case& c : cases) {
        Ref<AudioSource> s = MakeSource(c.name, AudioClip::Create("clip", c.length));
        s->pitch           = c.pitch;
        s->loop            = c.loop;
        s->Play();
        EXPECT_TRUE(s->isPlaying()) << c.name;
        const float took = RunUntilSilent(s);
        if (c.expected < 0) {
            EXPECT_EQ(took, -1) << c.name;
        } else {
            // The end is seen at a frame boundary, so up to one frame may be added. For 0.25 s the
            // accepted range is 0.2499 to 0.2601, the small margin being for float sums.
            EXPECT_GE(took, c.expected - 1e-4f) << c.name;
            EXPECT_LT(took, c.expected + kFrame + 1e-4f) << c.name;
        }
        // Removes the source before the next case, which matters most for the two that would
        // otherwise play on.
        Destroy(s->gameObject());
    }
}

// The clip is five frames long. The frame in which Play is called adds nothing to its time, so it
// still sounds after four more frames and ends on the fifth.
TEST_F(AudioTest, AClipPlayedDuringAFrameCountsFromTheNextFrame) {
    Ref<AudioSource> s = MakeSource("Alarm", AudioClip::Create("Sounds/Alarm", 5 * kFrame));
    s->gameObject()->AddComponent<PlaysInUpdate>()->source = s;
    Engine::Step();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    Engine::RunFrames(4);
    EXPECT_TRUE(s->isPlaying());
    Engine::Step();
    EXPECT_FALSE(s->isPlaying());
}

// Pause makes isPlaying false, while stopped time or a paused listener leaves it true although the
// clip does not move. In all four cases the position is kept and the rest plays after release.
TEST_F(AudioTest, PauseTimeScaleAndListenerPauseHoldTheClip) {
    struct Case {
        const char* name;
        void (*hold)(AudioSource&);
        void (*release)(AudioSource&);
        bool playingWhileHeld;
    };
    const Case cases[] = {
        {"Pause", [](AudioSource& s) { s.Pause(); }, [](AudioSource& s) { s.UnPause(); }, false},
        {"Play resumes a paused source", [](AudioSource& s) { s.Pause(); },
         [](AudioSource& s) { s.Play(); }, false},
        {"time scale 0", [](AudioSource&) { Time::SetTimeScale(0); },
         [](AudioSource&) { Time::SetTimeScale(1); }, true},
        {"listener pause", [](AudioSource&) { AudioListener::pause = true; },
         [](AudioSource&) { AudioListener::pause = false; }, true},
    };
    for (const Case& c : cases) {
        Ref<AudioSource> s = MakeSource(c.name, AudioClip::Create("clip", 0.5f));
        s->Play();
        Engine::RunFor(0.2f);
        const float at = s->time();
        c.hold(*s);
        // One second is longer than the 0.3 s left, so a clip that was not really held would have
        // ended by now.
        Engine::RunFor(1.0f);
        EXPECT_EQ(s->isPlaying(), c.playingWhileHeld) << c.name;
        EXPECT_FLOAT_EQ(s->time(), at) << c.name;
        c.release(*s);
        EXPECT_TRUE(s->isPlaying()) << c.name;
        const float rest = RunUntilSilent(s);
        // What is left is the length minus the position at the hold: about 0.5 - 0.2 = 0.3 s, to
        // within a frame.
        EXPECT_NEAR(rest, 0.5f - at, kFrame + 1e-4f) << c.name;
        Destroy(s->gameObject());
    }
}

// isPlaying covers one-shots too, while time() reports the main voice alone. That is why time can
// be 0 on a source that still plays.
TEST_F(AudioTest, OneShotsPlayBesideTheMainVoiceAndAreRecorded) {
    Ref<AudioSource> s = MakeSource("Soldier", AudioClip::Create("Sounds/Beep", 0.1f));
    s->transform()->SetPosition({1, 2, 3});
    s->volume = 0.5f;
    s->Play();
    Engine::Step();
    s->PlayOneShot(AudioClip::Create("Sounds/Shot", 0.3f), 1.8f);
    Engine::RunFor(0.15f);
    EXPECT_FLOAT_EQ(s->time(), 0);  // the main voice has ended, the shot goes on
    EXPECT_TRUE(s->isPlaying());
    // The shot lasts 0.3 s and has used 0.15 s, so about 0.15 s remain.
    EXPECT_NEAR(RunUntilSilent(s), 0.15f, kFrame + 1e-4f);

    const auto& h = AudioHistory::Entries();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].kind, AudioPlayKind::Play);
    EXPECT_EQ(h[0].clip, "Sounds/Beep");
    EXPECT_EQ(h[1].kind, AudioPlayKind::OneShot);
    EXPECT_EQ(h[1].clip, "Sounds/Shot");
    EXPECT_EQ(h[1].source, "Soldier");
    // One Step has run before the shot, which makes this frame 1.
    EXPECT_EQ(h[1].frame, 1);
    EXPECT_FLOAT_EQ(h[1].volume, 0.9f);  // the source's volume times the scale
    EXPECT_EQ(h[1].position, Vector3(1, 2, 3));
    EXPECT_EQ(AudioHistory::Describe(h[1]),
              "frame 1, t 0.01 s, one-shot 'Sounds/Shot' on 'Soldier', volume 0.90, pitch 1.00");
}

// The helper object lives just as long as its sound. With a 0.25 s clip it is still there after
// 0.2 s and gone after 0.3 s.
TEST_F(AudioTest, ClipAtPointPlaysFromItsOwnObjectUntilTheClipEnds) {
    AudioSource::PlayClipAtPoint(AudioClip::Create("Sounds/Die", 0.25f), {4, 0, -2}, 0.75f);
    Ref<GameObject> go = GameObject::Find("One shot audio");
    ASSERT_TRUE(go);
    EXPECT_EQ(go->transform()->position(), Vector3(4, 0, -2));
    // Taken and read before another play can add to the history or push records out of it.
    const AudioPlayRecord& r = AudioHistory::Entries().back();
    EXPECT_EQ(r.kind, AudioPlayKind::AtPoint);
    EXPECT_EQ(r.clip, "Sounds/Die");
    EXPECT_FLOAT_EQ(r.volume, 0.75f);
    EXPECT_EQ(r.position, Vector3(4, 0, -2));
    EXPECT_TRUE(go->GetComponent<AudioSource>()->isPlaying());
    Engine::RunFor(0.2f);
    EXPECT_TRUE(go);
    Engine::RunFor(0.1f);
    // The Ref turns false once its object is destroyed, so the test needs no second search by
    // name.
    EXPECT_FALSE(go);
}

// Two calls pass no clip and two reach a disabled source, which makes the four warnings. A refused
// request leaves no history record and creates no helper object.
TEST_F(AudioTest, RequestsASourceCannotServeAreLoggedAndChangeNothing) {
    Ref<AudioSource> s = MakeSource("Gun", AudioClip::Create("Sounds/Shot", 1));
    LogCapture       log;
    s->PlayOneShot(nullptr);
    AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0});
    s->SetEnabled(false);
    s->Play();
    s->PlayOneShot(s->clip());
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(log.Contains("'Gun'"));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(AudioHistory::Entries().empty());
    EXPECT_FALSE(GameObject::Find("One shot audio"));
}

TEST_F(AudioTest, ClipFieldNamesTheClipAndPlayOnAwakePlaysOnEachEnable) {
    Ref<GameObject>  go = GameObject::Create("Radio");
    Ref<AudioSource> s  = go->AddComponent<AudioSource>();
    const FieldInfo* f  = s->Type().FindField("clip");
    ASSERT_TRUE(f);
    std::string error;
    // Sets the clip from text by way of the reflected field. The warning about the unknown clip is
    // captured below, so the clip is looked up when clip() is first called and not here.
    ASSERT_TRUE(engine::detail::FieldFromString(*f, f->address(*s), "Music/Theme", error));
    LogCapture log;  // not in the (empty) index: length 0, with one warning
    ASSERT_TRUE(s->clip());
    EXPECT_EQ(s->clip()->name, "Music/Theme");
    EXPECT_EQ(s->clip(), AudioClip::Load("Music/Theme"));
    EXPECT_EQ(log.Count("Music/Theme"), 1);

    go->SetActive(false);
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    // Two enables give two records. Adding the component gave none, as the source had no clip at
    // that point. A clip of length 0 is recorded like any other.
    EXPECT_EQ(AudioHistory::Count("Music/Theme"), 2);
    s->playOnAwake = false;
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(AudioHistory::Count("Music/Theme"), 2);
}

// A new clip ends the main voice and sets its time to 0, but the one-shot started before goes on
// and keeps isPlaying true.
TEST_F(AudioTest, ChangingTheClipStopsTheMainVoiceOnly) {
    Ref<AudioSource> s = MakeSource("Gunner", AudioClip::Create("a", 1));
    s->Play();
    s->PlayOneShot(AudioClip::Create("shot", 1));
    Engine::Step();
    // Setting the same clip again must not restart it: its time stays at the one frame already
    // played.
    s->SetClip(s->clip());  // the same clip: nothing changes
    EXPECT_FLOAT_EQ(s->time(), kFrame);
    s->SetClip(AudioClip::Create("b", 1));
    EXPECT_FLOAT_EQ(s->time(), 0);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clipName, "b");
}

TEST_F(AudioTest, HistoryIsBoundedAndClearedOnReset) {
    AudioHistory::SetCapacity(3);
    Ref<AudioSource> s = MakeSource("s", AudioClip::Create("x", 1));
    for (int i = 0; i < 5; ++i) s->PlayOneShot(AudioClip::Create("c" + std::to_string(i), 1));
    ASSERT_EQ(AudioHistory::Entries().size(), 3u);
    // The oldest records are dropped first: of c0 to c4, capacity 3 keeps c2, c3 and c4.
    EXPECT_EQ(AudioHistory::Entries().front().clip, "c2");
    AudioListener::pause = true;
    Engine::Reset();
    EXPECT_TRUE(AudioHistory::Entries().empty());
    EXPECT_FALSE(AudioListener::pause);
    // The reset also puts back the default capacity, so the 3 set here does not carry over into
    // later tests.
    EXPECT_EQ(AudioHistory::Capacity(), 1024u);
}

}  // namespace
