#pragma once
// AudioSource: plays clips on the game clock. Nothing is heard; what matters is the state the game
// reads (isPlaying, time) and the AudioHistory entry each request leaves. A source advances once
// per frame in the media phase by the frame's game time times |pitch|, so a time scale of 0, a
// pitch of 0, Pause and AudioListener::pause all hold it.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioHistory.h"
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace engine::detail {
struct AudioAccess;
}

class AudioSource final : public Behaviour {
    COMPONENT(AudioSource, Behaviour)
  public:
    // --- Settings (scene fields)
    std::string clipName;              // scene field "clip": the clip by index name
    float       volume       = 1;      // 0..1
    float       pitch        = 1;      // playback speed; a negative one plays at its magnitude
    bool        loop         = false;  // the clip repeats until stopped
    bool        mute         = false;  // plays silently; clock and history run as usual
    bool        playOnAwake  = true;   // plays the clip each time the source becomes enabled
    float       spatialBlend = 0;      // 0 heard flat, 1 heard from where it stands

    // The clip of the main voice. Setting another clip stops the main voice (one-shots go on).
    Ref<AudioClip> clip() const;
    void           SetClip(const Ref<AudioClip>& clip);

    float time() const { return static_cast<float>(position_); }  // s into the main clip
    void  SetTime(float seconds);                                 // clamped to the clip

    // True while the main voice or a one-shot plays, also under AudioListener::pause; false
    // while paused by Pause.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

    // Starts the clip from the beginning; on a paused source it resumes instead. Without a clip,
    // nothing happens.
    void Play();
    void Stop();  // the main voice and every one-shot
    void Pause();
    void UnPause();
    // Plays the clip once beside the main voice, at volume x volumeScale.
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1);

    // Plays the clip once from a new object "One shot audio" at the position, which is destroyed
    // when the clip ends.
    static void PlayClipAtPoint(const Ref<AudioClip>& clip, Vector3 position, float volume = 1);

    AudioSource() = default;
    AudioSource(const AudioSource& o);  // settings only: a copy starts silent

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct engine::detail::AudioAccess;

    struct Voice {
        double left       = 0;  // s of clip still to play
        int    startFrame = 0;  // not advanced in the frame it started
    };

    bool CanPlay(const char* request) const;
    void Record(const AudioClip& clip, float volumeScale, AudioPlayKind kind) const;
    void StartMain(AudioPlayKind kind);
    void Advance(double seconds, int frame);

    mutable Ref<AudioClip> clip_;  // follows clipName
    double                 position_   = 0;
    bool                   playing_    = false;
    bool                   paused_     = false;
    int                    startFrame_ = 0;
    std::vector<Voice>     oneShots_;
};
