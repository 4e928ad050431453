#pragma once
// StateMachineBehaviour: a hook placed on states of an animator controller. Each animator makes
// its own instance per state from the type's registered factory; the animator calls the hooks in
// the animation phase, once per entry into and exit from the state, behind an exception guard.
//
//   class AnimateShootDown : public StateMachineBehaviour {
//     public:
//       void OnStateExit(Animator& animator, const AnimatorStateInfo&, int) override {
//           animator.SetInteger("state", 115);
//       }
//   };
//   REGISTER_STATE_BEHAVIOUR(AnimateShootDown)

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimatorController.h"

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
  public:
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo,
                              int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo,
                             int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }

    const std::string& TypeName() const { return typeName_; }

  private:
    friend class Animator;
    std::string typeName_;
    std::string enterName_;  // "<Type>.OnStateEnter", for the exception guard's log line
    std::string exitName_;
};

namespace engine::detail {

struct StateBehaviourRegistry {
    static void                     Add(std::string name, StateBehaviourFactory factory);
    static StateBehaviourFactory    Find(std::string_view name);  // null when unknown
    static std::vector<std::string> Names();
};

template <class T>
struct StateBehaviourRegistrar {
    explicit StateBehaviourRegistrar(const char* name) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>,
                      "a state behaviour derives from StateMachineBehaviour");
        StateBehaviourRegistry::Add(
            name, []() -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<T>(); });
    }
};

}  // namespace engine::detail

#define ENGINE_ANIM_CONCAT_INNER(a, b) a##b
#define ENGINE_ANIM_CONCAT(a, b) ENGINE_ANIM_CONCAT_INNER(a, b)
#define REGISTER_STATE_BEHAVIOUR(Type)                                            \
    [[maybe_unused]] static const ::engine::detail::StateBehaviourRegistrar<Type> \
    ENGINE_ANIM_CONCAT(stateBehaviourRegistrar_, Type)(#Type)
