#pragma once
// AnimationClip: a named stretch of animation for the clip player (Animation): a length, a wrap
// mode, float curves bound to fields of components on the object or below it, and events that
// call a method by name at a time. Clips are shared and not changed once playing.
//
// Clip files: resources/Animations/<Name>.json holds the clips of one animated object:
//   { "clips": [ {
//       "name": "Fire", "length": 0.5, "wrapMode": "Once",        // Once Loop PingPong
//                                                                 // ClampForever Default
//       "curves": [ {"path": "", "type": "CameraKick", "field": "CameraPitchAmt",
//                    "keys": [[0, 0], [0.1, 2, 0, 0], [0.5, 0]]},
//                   {"path": "Gun", "type": "Transform", "field": "localPosition.z",
//                    "keys": [[0, 0], [0.05, -0.02], [0.3, 0]]} ],
//       "events": [ {"time": 0.05, "function": "SpawnShell", "argument": 1} ] } ] }
// path: a child of the animated object by name or "a/b" ("" the object itself). type and field:
// a registered component type and one of its float fields; for "Transform" the fields
// localPosition.x|y|z, localEulerAngles.x|y|z and localScale.x|y|z. Keys are [time s, value]
// (linear towards the neighbouring keys) or [time, value, inSlope, outSlope] (cubic Hermite with
// those slopes, units per s); before the first key and after the last the curve holds. An
// event's argument is optional: a number (int when whole), a string or a bool.
// A file that cannot be read gives no clips and one log line; a bad curve or event is skipped
// with one log line naming the clip.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Value.h"

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

struct Keyframe {
    float time       = 0;  // s
    float value      = 0;
    float inTangent  = 0;  // slope arriving at the key, units per s
    float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
  public:
    std::vector<Keyframe> keys;  // sorted by time

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    // Keys joined by straight lines: the slopes of each key are those of its two segments.
    static AnimationCurve Linear(std::vector<std::pair<float, float>> timeValue);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;
};

struct AnimationEvent {
    float       time = 0;  // s into the clip
    std::string functionName;
    Value       parameter;  // empty: the method is called without an argument
};

// A float bound to a field, by path below the animated object, component type and field name.
struct AnimationClipCurve {
    std::string    path;
    std::string    type;
    std::string    field;
    AnimationCurve curve;
};

class AnimationClip {
  public:
    std::string                     name;
    float                           length   = 1;  // s
    WrapMode                        wrapMode = WrapMode::Default;
    std::vector<AnimationClipCurve> curves;
    std::vector<AnimationEvent>     events;  // kept sorted by time

    void SetCurve(std::string path, std::string type, std::string field, AnimationCurve curve);
    void AddEvent(AnimationEvent e);

    // Every clip of "Animations/<file>", parsed once and cached; none when missing or broken.
    static const std::vector<std::shared_ptr<const AnimationClip>>& LoadFile(
        const std::string& file);
    // Clips of a document; `where` appears in log lines.
    static std::vector<std::shared_ptr<const AnimationClip>> Parse(std::string_view   json,
                                                                   const std::string& where);
    static void                                              ClearCache();
};
