// Level audio: the music chosen by mission, the sound and music switches, the level effects,
// pause and resume, and the low-time ticking.

#include <gtest/gtest.h>

#include <optional>

#include "core/GameState.h"
#include "engine/audio/AudioHistory.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "mission/LevelSoundManager.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

using Mission = GameState::AllMissions;

// The shipped tables beside a clip index of the test's own.
class LevelSoundTest : public EngineTest {
  protected:
    // The clip lengths matter to the tests: Fx2 lasts 1.5 s, so a source still playing it 4 s
    // after its start must be looping. The index is written here, ahead of the first Build,
    // because Build loads "Tick" by name.
    void SetUp() override {
        EngineTest::SetUp();
        files_.Write("Audio/Clips", R"([
            {"name": "Music0", "length": 60}, {"name": "Music1", "length": 60},
            {"name": "Music2", "length": 60}, {"name": "Fx0", "length": 1},
            {"name": "Fx1", "length": 1}, {"name": "Fx2", "length": 1.5},
            {"name": "Tick", "length": 0.5}])");
    }
    TempResources files_{GAME_RESOURCES_DIR, {"Audio"}};

    // The level's audio object for a mission with the given switches; its start runs next frame.
    void Build(Mission mission, int soundfx = 1, int music = 1) {
        // Both switches are stored before the component exists, so its start already reads them. A
        // negative argument stores nothing, which gives the case of a player who has never touched
        // the setting.
        Engine::Reset();
        PlayerPrefs::UseMemory();
        if (soundfx >= 0) PlayerPrefs::SetInt("soundfx", soundfx);
        if (music >= 0) PlayerPrefs::SetInt("music", music);
        GameState::GetInstance().currentMission = mission;
        auto obj                                = GameObject::Create("LevelSound");
        sound                                   = obj->AddComponent<LevelSoundManager>();
        // Each source sits on an object of its own, and that object's name is what FirstOn
        // compares with the history. With playOnAwake off, a play request in the history comes
        // from a later call and not from the source waking up.
        auto add                                = [&](const char* name) {
            auto source         = GameObject::Create(name)->AddComponent<AudioSource>();
            source->playOnAwake = false;
            return source;
        };
        sound->voiceOverSource   = add("VoiceOver");
        sound->soundEffectSource = add("Effects");
        sound->backGroundSource  = add("Music");
        sound->timerSource       = add("Timer");
        // The ticking gets its clip and its loop flag here, whereas the manager receives clip
        // names for the effects and the music.
        sound->timerSource->SetClip(AudioClip::Load("Tick"));
        sound->timerSource->loop     = true;
        sound->soundEffects          = {add("Ambient")};
        sound->LevelASoundEffects    = {"Fx0", "Fx1", "Fx2"};
        sound->LevelABackGroundMusic = {"Music0", "Music1", "Music2"};
    }

    static void RunFor(float seconds) {
        // Adding a half rounds to the nearest frame at 60 a second, so 1.1 s gives 66 steps; a
        // bare cast could drop one when the product lands just under a whole number.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) Engine::Step();
    }

    // The first request on a source's object, if any.
    static std::optional<AudioPlayRecord> FirstOn(const std::string& source) {
        // The search runs from the front of the history, so a later request on the same source
        // does not hide the first. An empty result means that nothing was asked of that source.
        for (const auto& entry : AudioHistory::Entries())
            if (entry.source == source) return entry;
        return std::nullopt;
    }

    // Build replaces this reference, so a test has to read what it needs from one level before it
    // builds the next.
    Ref<LevelSoundManager> sound;
};

TEST_F(LevelSoundTest, TheMusicIsChosenByMission) {
    struct Case {
        int         mission;
        const char* clip;  // none: the component starts no music
        float       at;    // s
    };
    const Case cases[] = {{1, "Music0", 1},  {2, "Music1", 1},  {9, "Music2", 3},
                          {21, "Music0", 1}, {25, "Music1", 1}, {37, "Music0", 1},
                          {39, "Music1", 1}, {0, nullptr, 0},   {28, nullptr, 0},
                          {36, nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        Build(static_cast<Mission>(c.mission));
        // Four seconds outlast the latest start in the table, 3 s for mission 9, so a row without
        // a clip has had the time to show that nothing plays.
        RunFor(4);
        auto first = FirstOn("Music");
        if (!c.clip) {
            EXPECT_FALSE(first);
            continue;
        }
        ASSERT_TRUE(first);
        EXPECT_EQ(first->clip, c.clip);
        EXPECT_EQ(first->kind, AudioPlayKind::Play);
        // The tolerance of 0.05 s is three frames, enough for the frame in which the start runs
        // and for rounding.
        EXPECT_NEAR(first->time, c.at, 0.05f);
        EXPECT_TRUE(sound->backGroundSource->isPlaying());
    }
}

// Any value but 1 is off; the music still starts, muted.
TEST_F(LevelSoundTest, TheSwitchesMuteTheirSources) {
    struct Case {
        int  soundfx, music;  // -1: never stored
        bool effectsMuted, musicMuted;
    };
    // Rows two and three turn off one switch at a time, which shows that neither mutes the other's
    // sources. The last two rows show that a stored 0 and a missing value both mute.
    const Case cases[] = {{1, 1, false, false},
                          {2, 1, true, false},
                          {1, 2, false, true},
                          {0, 0, true, true},
                          {-1, -1, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.soundfx) + "/" + std::to_string(c.music));
        Build(Mission::k_JungleDay_Easy, c.soundfx, c.music);
        // The music of this mission starts at 1 s, so 1.1 s is just late enough to find it
        // playing.
        RunFor(1.1f);
        // The effects switch covers the voice-over, the ticking and the extra ambient source too,
        // not just the level effects.
        for (const auto& source : {sound->soundEffectSource, sound->voiceOverSource,
                                   sound->timerSource, sound->soundEffects[0]})
            EXPECT_EQ(source->mute, c.effectsMuted) << source->gameObject()->name;
        EXPECT_EQ(sound->backGroundSource->mute, c.musicMuted);
        EXPECT_TRUE(sound->backGroundSource->isPlaying());
    }
}

// The first night plays index 0 as a single shot after 2 s; the getaway plays index 2 as a loop
// after 1 s. The kind of request, the delay and the loop flag therefore all depend on the mission.
TEST_F(LevelSoundTest, LevelEffectsOfTheFirstNightAndTheGetaway) {
    Build(Mission::k_JungleNight_First);
    RunFor(3);
    auto effect = FirstOn("Effects");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->clip, "Fx0");
    EXPECT_EQ(effect->kind, AudioPlayKind::OneShot);
    EXPECT_NEAR(effect->time, 2, 0.05f);
    // The count guards against a repeat that FirstOn would not reveal, since it stops at the first
    // match.
    EXPECT_EQ(AudioHistory::Count("Fx0"), 1);
    EXPECT_NEAR(FirstOn("Music")->time, 1, 0.05f);

    Build(Mission::k_JungleNight_Getaway);
    RunFor(5);
    effect = FirstOn("Effects");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->clip, "Fx2");
    EXPECT_NEAR(effect->time, 1, 0.05f);
    EXPECT_TRUE(sound->soundEffectSource->loop);
    EXPECT_TRUE(sound->soundEffectSource->isPlaying());  // 4 s into a 1.5 s clip: looping
    // Stopping also clears the loop flag, so a later effect on this shared source does not inherit
    // the looping.
    sound->StopLevelASoundEffect();
    EXPECT_FALSE(sound->soundEffectSource->isPlaying());
    EXPECT_FALSE(sound->soundEffectSource->loop);
}

TEST_F(LevelSoundTest, PauseHoldsMusicAndEffectsButNotTheTicking) {
    Build(Mission::k_JungleNight_Getaway);
    // By now the looping effect and the music have both started, so the pause has something to
    // stop; the ticking is added by hand just before it.
    RunFor(3.5f);
    sound->PlayTimerSound();
    sound->PauseBgMusic();
    EXPECT_FALSE(sound->backGroundSource->isPlaying());
    EXPECT_FALSE(sound->soundEffectSource->isPlaying());
    EXPECT_TRUE(sound->timerSource->isPlaying());
    // Resuming brings back both paused sources. The ticking has its own pair of calls and runs on
    // until StopTimerSound.
    sound->ResumeBgMusic();
    EXPECT_TRUE(sound->backGroundSource->isPlaying());
    EXPECT_TRUE(sound->soundEffectSource->isPlaying());
    sound->StopTimerSound();
    EXPECT_FALSE(sound->timerSource->isPlaying());
}

TEST_F(LevelSoundTest, AnEffectIndexOutsideTheListIsLoggedAndSkipped) {
    Build(Mission::k_JungleDay_Easy);
    LogCapture log;
    // The list holds three names, so the valid indexes are 0 to 2 and 7 falls outside. With a
    // delay of 0, the six frames that follow would be enough to expose a play request.
    sound->PlayLevelASoundEffect(7, false, 0);
    RunFor(0.1f);
    EXPECT_TRUE(log.Contains("no level effect 7"));
    EXPECT_FALSE(FirstOn("Effects"));
}

}  // namespace
