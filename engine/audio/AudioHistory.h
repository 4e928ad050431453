#pragma once
// AudioHistory: what the audio sources were asked to play, newest last, for tests and the
// console. Bounded: past its capacity the oldest entries go. Engine::Reset clears it and
// restores the capacity.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/math/MathTypes.h"

enum class AudioPlayKind { Play, OneShot, AtPoint };

struct AudioPlayRecord {
    int           frame = 0;          // Time::frameCount() when asked
    float         time  = 0;          // s of game time when asked
    std::string   clip;               // the clip's name
    std::string   source;             // the name of the source's object
    Vector3       position{0, 0, 0};  // where the source stood
    float         volume = 1;         // the source's volume times the one-shot's scale
    float         pitch  = 1;
    bool          muted  = false;
    AudioPlayKind kind   = AudioPlayKind::Play;
};

class AudioHistory {
  public:
    static const std::deque<AudioPlayRecord>& Entries();
    static int                                Count(std::string_view clip);  // entries of that clip
    static void                               Clear();

    static size_t Capacity();  // 1024 unless set
    static void   SetCapacity(size_t entries);

    static const char* KindName(AudioPlayKind kind);  // "play", "one-shot", "at-point"
    // One line: frame 12, t 0.20 s, one-shot 'Sounds/Shot' on 'Soldier', volume 0.90, pitch 1.00.
    static std::string Describe(const AudioPlayRecord& entry);

    static void Record(AudioPlayRecord entry);  // the sources' own use
};
