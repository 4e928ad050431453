#pragma once
// AnimatorController: the state machine an Animator runs, read once from a JSON document in
// resources/Animators/<Name>.json and shared by every animator that names it. All names are
// interned to indices and hashes here, so the per-frame path compares numbers only.
//
// Document format:
//   {
//     "parameters": [ {"name": "state", "type": "Int", "default": -1},
//                     {"name": "isStatic", "type": "Bool"},          // default false
//                     {"name": "speedBlend", "type": "Float", "default": 0.5},
//                     {"name": "shoot", "type": "Trigger"} ],
//     "layers": [ {
//       "name": "Base Layer",                     // optional, "Base Layer" for the first
//       "defaultState": "Idle",                   // optional, the first state
//       "states": [ {"name": "Idle", "length": 1.0, "speed": 1, "loop": true,
//                    "tag": "", "behaviours": ["AnimateShootDown"]} ],
//       "transitions": [ {"from": "Idle" | "Any State", "to": "Run",
//                         "conditions": [ {"parameter": "state", "mode": "Equals",
//                                          "threshold": 4} ],
//                         "hasExitTime": false, "exitTime": 0.75, "duration": 0.25,
//                         "offset": 0, "canTransitionToSelf": false} ]
//     } ]
//   }
// length: s of the state's clip at speed 1 (default 1); loop: the clip repeats (default false).
// Condition modes: Greater, Less (Int, Float), Equals, NotEqual (Int, Float), If, IfNot (Bool,
// Trigger; no threshold). Every condition of a transition must hold.
// exitTime is normalised (1 = one clip length). A looping state may leave when its time crosses
// exitTime or a later loop at the same fraction; a non-looping one at any frame once past it.
// A transition without exit time needs at least one condition. duration and offset: s of state
// time and normalised start time of the destination. "Any State" transitions are tried before
// the current state's own, in document order; they never target the current state unless
// canTransitionToSelf. behaviours: StateMachineBehaviour types by registered name.
// A document that cannot be read gives an empty controller and one log line; a bad item inside
// (unknown state, parameter or behaviour) is skipped with one log line naming it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class StateMachineBehaviour;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

namespace engine::detail {
// 32-bit FNV-1a of a name; the hash of state and parameter names.
constexpr int AnimHash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}
using StateBehaviourFactory = std::unique_ptr<StateMachineBehaviour> (*)();
}  // namespace engine::detail

struct AnimatorControllerParameter {
    std::string                     name;
    int                             nameHash     = 0;
    AnimatorControllerParameterType type         = AnimatorControllerParameterType::Float;
    float                           defaultFloat = 0;
    int                             defaultInt   = 0;
    bool                            defaultBool  = false;
};

struct AnimatorCondition {
    int                   parameter = 0;  // index into the controller's parameters
    AnimatorConditionMode mode      = AnimatorConditionMode::If;
    float                 threshold = 0;
};

struct AnimatorTransition {
    int                            destination = 0;  // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool                           hasExitTime         = false;
    float                          exitTime            = 1;  // normalised
    float                          duration            = 0;  // s
    float                          offset              = 0;  // normalised
    bool                           canTransitionToSelf = false;
};

struct AnimatorState {
    std::string                                        name;
    int                                                nameHash     = 0;  // of the name
    int                                                fullPathHash = 0;  // of "<layer>.<name>"
    int                                                tagHash      = 0;
    float                                              length       = 1;  // s
    float                                              speed        = 1;
    bool                                               loop         = false;
    std::vector<engine::detail::StateBehaviourFactory> behaviours;
    std::vector<std::string>                           behaviourNames;
    int                             behaviourBegin = 0;  // first slot in an animator's behaviours
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorControllerLayer {
    std::string                     name;
    int                             defaultState = 0;
    std::vector<AnimatorState>      states;
    std::vector<AnimatorTransition> anyStateTransitions;
};

class AnimatorController {
  public:
    std::string                              name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer>     layers;
    int                                      behaviourCount = 0;  // over all states

    bool Empty() const { return layers.empty() && parameters.empty(); }
    int  FindParameter(int nameHash) const;               // index, or -1
    int  FindState(int layer, int nameOrPathHash) const;  // index, or -1

    // Parses a document; `name` appears in log lines. Never null.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view   json,
                                                           const std::string& name);
    // "Animators/<name>" from the resources, parsed once and cached by name; an empty controller
    // when the resource is missing or broken.
    static std::shared_ptr<const AnimatorController> Load(const std::string& name);
    // Puts a controller parsed from text into the cache under `name` (tests, generated data).
    static std::shared_ptr<const AnimatorController> Add(const std::string& name,
                                                         std::string_view   json);
    static void                                      ClearCache();
};
