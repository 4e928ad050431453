#pragma once
// AudioClip: a sound known by name, with the length the playback clock needs (nothing is decoded).
// Clips come from the index resource "Audio/Clips", a JSON array of {"name": "...", "length": s}.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

// Scene data names clips by their index name: a clip field of a component is a string holding
// that name (AudioSource's "clip" field too), turned into a clip with AudioClip::Load.
class AudioClip final : public Object {
  public:
    const std::string name;
    const float       length;  // s at pitch 1

    // The clip of that name, the same object on every call until Engine::Reset. A name missing
    // from the index logs one warning and gives a clip of length 0 (it ends on the frame after it
    // starts). An empty name gives an empty handle.
    static Ref<AudioClip> Load(std::string_view name);
    // A clip made in code (generated sounds, tests); it is not entered in the index.
    static Ref<AudioClip> Create(std::string name, float length);

    static std::vector<std::string> IndexNames();  // sorted; for the console
    static void DropAll();  // engine reset: the index is read again on the next Load

  private:
    AudioClip(std::string clipName, float seconds);
};
