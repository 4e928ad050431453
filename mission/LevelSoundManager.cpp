/*
 * Drives the audio sources of a mission from two stored preferences, a table of music per mission
 * and calls from other objects. Start first applies the mute state, then schedules the music and,
 * in two missions, a level effect. Level effects go through a coroutine that waits, checks the
 * source and index and replaces whatever soundEffectSource was playing. Effects and music are
 * muted apart from each other, but pausing and resuming act on the music and the level effect
 * together. Sources left unset are skipped.
 */
#include "mission/LevelSoundManager.h"

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using M = GameState::AllMissions;

// The background music of each mission: clip index and the delay of its start (s).
struct MusicRow {
    int   clip;
    float delay;
};

// No row: the source keeps what the scene gave it (training, 28 to 36).
bool MusicFor(M mission, MusicRow& row) {
    // Each listed mission fills row and returns true; the default leaves row untouched and returns
    // false, so callers must check the result before using it.
    switch (mission) {
        case M::k_JungleDay_Easy:
        case M::k_PathwayToTunnel_Part1:
        case M::k_TunnelBombs:
        case M::k_JungleNight_First:
        case M::k_CompoundNight_Boss:
        case M::k_CompoundDay_Gunners:
        case M::k_PathwayBackwards_Part1:
        case M::k_JungleNightStealth_Legendary:
        case M::k_CompoundNight_Documents:
        case M::k_TunnelCollection:
        case M::k_TunnelDestruction:
        case M::k_PathwayBlockage:
        case M::k_SeaPortSecond:
        case M::k_SeaPortCollection:
        case M::k_JungleDay_Endless:
        case M::k_SeaPortNight_Endless:
            row = {0, 1};
            return true;
        case M::k_JungleDay_Hostages:
        case M::k_PathwayToTunnel_Part2:
        case M::k_TunnelDark:
        case M::k_JungleNight_Sniper:
        case M::k_CompoundDay_Bombers:
        case M::k_PathwayBackwards_Part2:
        case M::k_TunnelHostages_Legendary:
        case M::k_JungleDaySniper_Legendary:
        case M::k_CompoundNight_StealthHostage:
        case M::k_PathwayRescue_Hostage:
        case M::k_PathwayDocuments:
        case M::k_SeaPortFirst:
        case M::k_JungleNight_Endless:
        case M::k_SeaPort_Endless:
            row = {1, 1};
            return true;
        case M::k_JungleNight_Getaway:
            // The getaway mission alone uses the third clip, and its longer delay leaves room for
            // the level effect that Start plays first.
            row = {2, 3};
            return true;
        default:
            return false;
    }
}

void SetMute(const Ref<AudioSource>& source, bool mute) {
    // Unset sources are accepted, so the switches work in scenes that fill just some of them.
    if (source) source->mute = mute;
}

}  // namespace

void LevelSoundManager::Awake() {
    instance = this;
}

void LevelSoundManager::Start() {
    // Both preferences default to 0, so a player without stored settings starts muted. The mute
    // state is set before anything below is scheduled.
    if (PlayerPrefs::GetInt("soundfx", 0) == 1)
        SoundFxOn();
    else
        SoundFxOff();
    if (PlayerPrefs::GetInt("music", 0) == 1)
        MusicOn();
    else
        MusicOff();

    const M mission = GameState::GetInstance().currentMission;
    // Level effect 0 plays once, two seconds in. This stands before the music lookup and so does
    // not depend on a music row or clip.
    if (mission == M::k_JungleNight_First)
        StartCoroutine(PlayLevelASoundEffectRoutine(0, false, 2));

    MusicRow row{};
    if (!MusicFor(mission, row)) return;
    // The clip numbers in the table are not negative, so the upper bound is enough. With two clips
    // in the list, clip 2 is logged and Start ends, which also skips the looped effect at the end.
    if (row.clip >= static_cast<int>(LevelABackGroundMusic.size())) {
        Log::Warning("LevelSoundManager on '{}': no background clip {} for mission {}", name(),
                     row.clip, static_cast<int>(mission));
        return;
    }
    if (backGroundSource)
        backGroundSource->SetClip(AudioClip::Load(LevelABackGroundMusic[row.clip]));
    // The clip is set at once but playback starts after the delay. The method is named by a
    // string, so renaming PlayBackGroundMusic means changing this line and the registration too.
    Invoke("PlayBackGroundMusic", row.delay);
    // Level effect 2 loops from 1 s on, two seconds before the music of this mission starts at 3
    // s.
    if (mission == M::k_JungleNight_Getaway) PlayLevelASoundEffect(2, true, 1);
}

// Changes just the mute flags and stops nothing, so clips and loop settings are still in place
// when the effects are unmuted. The low-time ticking counts as an effect here, not as music.
void LevelSoundManager::SetEffectsMuted(bool mute) {
    SetMute(soundEffectSource, mute);
    SetMute(voiceOverSource, mute);
    SetMute(timerSource, mute);
    for (auto& source : soundEffects) SetMute(source, mute);
}

void LevelSoundManager::SoundFxOn() {
    SetEffectsMuted(false);
}
void LevelSoundManager::SoundFxOff() {
    SetEffectsMuted(true);
}
void LevelSoundManager::MusicOn() {
    SetMute(backGroundSource, false);
}
void LevelSoundManager::MusicOff() {
    SetMute(backGroundSource, true);
}

// Returns at once; the sound comes after the wait. No handle is kept, so StopLevelASoundEffect
// does not cancel a request that is still waiting, and of two overlapping requests the one whose
// wait ends last takes over the source.
void LevelSoundManager::PlayLevelASoundEffect(int index, bool loop, float wait) {
    StartCoroutine(PlayLevelASoundEffectRoutine(index, loop, wait));
}

Routine LevelSoundManager::PlayLevelASoundEffectRoutine(int index, bool loop, float wait) {
    co_await WaitForSeconds{wait};
    // Source and index are checked after the wait, since either the source or the clip list may
    // have changed in the meantime.
    if (!soundEffectSource) co_return;
    if (index < 0 || index >= static_cast<int>(LevelASoundEffects.size())) {
        Log::Warning("LevelSoundManager on '{}': no level effect {} ({} clips)", name(), index,
                     LevelASoundEffects.size());
        co_return;
    }
    // The source carries one level effect, so the old one is stopped first. The loop flag is
    // written on each call, so a one-shot does not inherit it from an earlier looped effect.
    soundEffectSource->Stop();
    soundEffectSource->loop = loop;
    auto clip               = AudioClip::Load(LevelASoundEffects[index]);
    if (loop) {
        soundEffectSource->SetClip(clip);
        soundEffectSource->Play();
    } else {
        // Clearing the clip removes an earlier looped effect from the source; otherwise the Play
        // call in ResumeBgMusic could start it again.
        soundEffectSource->SetClip(nullptr);
        soundEffectSource->PlayOneShot(clip, 1);
    }
}

// Also drops the loop flag, but leaves the clip on the source.
void LevelSoundManager::StopLevelASoundEffect() {
    if (!soundEffectSource) return;
    soundEffectSource->Stop();
    soundEffectSource->loop = false;
}

void LevelSoundManager::PlayBackGroundMusic() {
    if (backGroundSource) backGroundSource->Play();
}

void LevelSoundManager::StopBackGroundMusic() {
    if (backGroundSource) backGroundSource->Stop();
}

// Pauses the level effect along with the music, so a looped effect does not run on behind a paused
// game. The timer and voice-over sources are not touched.
void LevelSoundManager::PauseBgMusic() {
    if (backGroundSource) backGroundSource->Pause();
    if (soundEffectSource) soundEffectSource->Pause();
}

// Calls Play without checking that a pause came before, so it belongs after PauseBgMusic; a call
// on its own also starts sources that were stopped.
void LevelSoundManager::ResumeBgMusic() {
    if (backGroundSource) backGroundSource->Play();
    if (soundEffectSource) soundEffectSource->Play();
}

void LevelSoundManager::PlayTimerSound() {
    if (timerSource) timerSource->Play();
}

void LevelSoundManager::StopTimerSound() {
    if (timerSource) timerSource->Stop();
}

// Accepts a request and plays nothing; callers need no special case for it.
void LevelSoundManager::PlayLevelAVoiceOver(int, float) {}

Routine LevelSoundManager::PlayLevelAVoiceOverRoutine(int, float wait) {
    // Keeps the timing of a voice-over request, ending after the wait without a sound.
    co_await WaitForSeconds{wait};
}

// Methods called by name must be listed here. PlayLevelASoundEffect is not listed and is reached
// through direct calls.
REGISTER_COMPONENT(LevelSoundManager) {
    type.Field("voiceOverSource", &LevelSoundManager::voiceOverSource)
        .Field("soundEffectSource", &LevelSoundManager::soundEffectSource)
        .Field("backGroundSource", &LevelSoundManager::backGroundSource)
        .Field("timerSource", &LevelSoundManager::timerSource)
        .Field("LevelASoundEffects", &LevelSoundManager::LevelASoundEffects)
        .Field("LevelABackGroundMusic", &LevelSoundManager::LevelABackGroundMusic)
        .Field("soundEffects", &LevelSoundManager::soundEffects)
        .Method("SoundFxOn", &LevelSoundManager::SoundFxOn)
        .Method("SoundFxOff", &LevelSoundManager::SoundFxOff)
        .Method("MusicOn", &LevelSoundManager::MusicOn)
        .Method("MusicOff", &LevelSoundManager::MusicOff)
        .Method("StopLevelASoundEffect", &LevelSoundManager::StopLevelASoundEffect)
        .Method("PlayBackGroundMusic", &LevelSoundManager::PlayBackGroundMusic)
        .Method("StopBackGroundMusic", &LevelSoundManager::StopBackGroundMusic)
        .Method("PauseBgMusic", &LevelSoundManager::PauseBgMusic)
        .Method("ResumeBgMusic", &LevelSoundManager::ResumeBgMusic)
        .Method("PlayTimerSound", &LevelSoundManager::PlayTimerSound)
        .Method("StopTimerSound", &LevelSoundManager::StopTimerSound);
}
