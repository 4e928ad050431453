#pragma once
// The audio hub of a mission scene: applies the sound and music switches, picks the mission's
// background music, plays numbered level effects for the mission flow and the low-time ticking
// for the HUD, and pauses, resumes, mutes and unmutes its sources for the screens.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class LevelSoundManager : public Behaviour {
    COMPONENT(LevelSoundManager, Behaviour)
  public:
    static inline Ref<LevelSoundManager> instance;

    // --- Sources and clips (scene)
    Ref<AudioSource>              voiceOverSource;    // only muted and unmuted
    Ref<AudioSource>              soundEffectSource;  // one level effect at a time
    Ref<AudioSource>              backGroundSource;   // the music
    Ref<AudioSource>              timerSource;  // low-time ticking; clip and loop from the scene
    std::vector<std::string>      LevelASoundEffects;     // clip names, by index
    std::vector<std::string>      LevelABackGroundMusic;  // clip names; 0, 1 and 2 are used
    std::vector<Ref<AudioSource>> soundEffects;           // ambient sources muted with the effects

    static Ref<LevelSoundManager> Instance() { return instance; }

    void    SoundFxOn();
    void    SoundFxOff();
    void    MusicOn();
    void    MusicOff();
    void    PlayLevelASoundEffect(int index, bool loop, float wait);
    void    StopLevelASoundEffect();
    void    PlayBackGroundMusic();
    void    StopBackGroundMusic();
    void    PauseBgMusic();
    void    ResumeBgMusic();
    void    PlayTimerSound();
    void    StopTimerSound();
    void    PlayLevelAVoiceOver(int index, float wait);  // voice-overs are silent
    Routine PlayLevelAVoiceOverRoutine(int index, float wait);
    Routine PlayLevelASoundEffectRoutine(int index, bool loop, float wait);

  protected:
    void Awake() override;
    void Start() override;

  private:
    void SetEffectsMuted(bool mute);
};
