/*
 * Simulates playback as clocks: each source has one main voice, with a position that counts up,
 * and a list of one-shots that count down. Enabled sources sit in a shared list, which the media
 * hook advances once per frame and the reset hook clears together with the history, the clips and
 * the listener settings. Requests pass through CanPlay, except in PlayClipAtPoint, and leave a
 * history entry when a voice starts. A voice is not advanced in the frame it started, so its clock
 * begins with the next one.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioHistory.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(AudioSource) {
    // The scene's "clip" is bound to the name string; clip() turns it into an object when it is
    // first needed.
    type.Field("clip", &AudioSource::clipName)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

REGISTER_COMPONENT(AudioListener) {}

namespace engine::detail {

// The enabled sources, advanced once per frame in the media phase.
struct AudioAccess {
    static LiveList<AudioSource>& Sources() {
        static LiveList<AudioSource> sources;
        return sources;
    }
    static void Advance() {
        // Leaves before any source is touched, so positions and flags stay and isPlaying keeps its
        // answer.
        if (AudioListener::pause) return;
        const double dt    = Time::deltaTime();
        const int    frame = Time::frameCount();
        for (const Ref<AudioSource>& s : Sources().Items()) s->Advance(dt, frame);
    }
    static void Reset() {
        Sources().Clear();
        AudioHistory::Clear();
        AudioHistory::SetCapacity(1024);
        AudioClip::DropAll();
        AudioListener::pause  = false;
        AudioListener::volume = 1;
    }
};

}  // namespace engine::detail

namespace {

using engine::detail::AudioAccess;

[[maybe_unused]] const int mediaHook = EngineHooks::media().Add([] { AudioAccess::Advance(); });
[[maybe_unused]] const int resetHook = EngineHooks::reset().Add([] { AudioAccess::Reset(); });

}  // namespace

// Playback state is left at its defaults. clip_ is copied along with the name because a clip made
// by AudioClip::Create is not in the index and could not be loaded again by name.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o),
      clipName(o.clipName),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      mute(o.mute),
      playOnAwake(o.playOnAwake),
      spatialBlend(o.spatialBlend),
      clip_(o.clip_) {}

Ref<AudioClip> AudioSource::clip() const {
    // The cached clip holds while its name equals clipName, so writing the field directly takes
    // effect here. An empty name matches only an empty handle.
    const bool current = clip_ ? clip_->name == clipName : clipName.empty();
    if (!current) clip_ = AudioClip::Load(clipName);
    return clip_;
}

void AudioSource::SetClip(const Ref<AudioClip>& c) {
    // Compared by object after clip() has caught up with clipName: setting the same clip again
    // lets it play on, while another object of the same name stops it.
    const bool changed = c.get() != clip().get();
    clip_              = c;
    clipName           = c ? c->name : std::string();
    if (changed && playing_) {
        playing_  = false;
        position_ = 0;
    }
}

void AudioSource::SetTime(float seconds) {
    const Ref<AudioClip> c = clip();
    const float          n = c ? c->length : 0;
    // For a 2.5 s clip, 4 becomes 2.5 and -1 becomes 0. Without a clip, or for NaN or infinity,
    // the position is 0.
    position_              = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, n) : 0.0f;
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

bool AudioSource::CanPlay(const char* request) const {
    if (IsActiveAndEnabled()) return true;
    Log::Warning("AudioSource on '{}': {} ignored, the source is disabled or inactive",
                 IsDestroyed() ? std::string("(destroyed)") : name(), request);
    return false;
}

void AudioSource::Record(const AudioClip& c, float volumeScale, AudioPlayKind kind) const {
    float v = volume * volumeScale;
    // Catches NaN and infinity, such as 0 times an infinite scale, before they enter the history.
    if (!std::isfinite(v)) {
        Log::Warning("AudioSource on '{}': volume {} x {} is not a number; 0 is recorded", name(),
                     volume, volumeScale);
        v = 0;
    }
    AudioHistory::Record({Time::frameCount(), Time::time(), c.name, name(), transform()->position(),
                          v, pitch, mute, kind});
}

void AudioSource::StartMain(AudioPlayKind kind) {
    if (paused_) {
        paused_ = false;
        // A paused main voice goes on from its position with no new history entry. If only
        // one-shots were paused, they resume and the main voice starts below.
        if (playing_) return;
    }
    const Ref<AudioClip> c = clip();
    if (!c) return;
    playing_    = true;
    position_   = 0;
    startFrame_ = Time::frameCount();
    Record(*c, 1, kind);
}

void AudioSource::Play() {
    if (CanPlay("Play")) StartMain(AudioPlayKind::Play);
}

void AudioSource::Stop() {
    playing_  = false;
    paused_   = false;
    position_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& c, float volumeScale) {
    if (!c) {
        Log::Warning("AudioSource on '{}': PlayOneShot without a clip",
                     IsDestroyed() ? std::string("(destroyed)") : name());
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // Each call adds its own voice, so the same clip can overlap itself.
    oneShots_.push_back({c->length, Time::frameCount()});
    Record(*c, volumeScale, AudioPlayKind::OneShot);
}

void AudioSource::PlayClipAtPoint(const Ref<AudioClip>& c, Vector3 position, float volume) {
    if (!c) {
        Log::Warning("AudioSource::PlayClipAtPoint without a clip");
        return;
    }
    Ref<GameObject> go = GameObject::Create("One shot audio");
    go->transform()->SetPosition(position);
    Ref<AudioSource> s = go->AddComponent<AudioSource>();
    // Clip, volume and position must be set before StartMain, which records them. Until this line
    // the source has no clip, so playOnAwake has nothing to start.
    s->SetClip(c);
    s->volume       = volume;
    s->spatialBlend = 1;
    s->StartMain(AudioPlayKind::AtPoint);
    Destroy(go, c->length);
}

void AudioSource::OnEnable() {
    AudioAccess::Sources().Add(this);
    if (playOnAwake && clip()) Play();
}

void AudioSource::OnDisable() {
    AudioAccess::Sources().Remove(this);
    // Also clears the paused flag and the one-shots, so a source enabled again starts fresh.
    Stop();
}

void AudioSource::Advance(double seconds, int frame) {
    if (paused_) return;
    // The magnitude is used: a 0.02 s frame at pitch -2 advances 0.04 s.
    const double step = seconds * std::fabs(static_cast<double>(pitch));
    if (!(step > 0)) return;  // pitch 0 (or NaN) holds every voice
    if (playing_ && startFrame_ != frame) {
        const Ref<AudioClip> c = clip();
        const double         n = c ? c->length : 0;
        position_ += step;
        if (loop) {
            // Keeps the overshoot: in a 1 s clip, 0.9 plus 0.2 wraps to 0.1. A clip of length 0
            // stays at 0 and keeps playing, as fmod by 0 would give NaN.
            position_ = n > 0 ? std::fmod(position_, n) : 0;
        } else if (position_ >= n) {
            playing_  = false;
            position_ = 0;
        }
    }
    for (Voice& v : oneShots_)
        if (v.startFrame != frame) v.left -= step;
    // The frame check spares a clip of length 0 in its starting frame; it goes on the next
    // advance.
    std::erase_if(oneShots_, [&](const Voice& v) { return v.startFrame != frame && v.left <= 0; });
}
