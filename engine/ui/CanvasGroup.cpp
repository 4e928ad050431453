/*
 * Combines the groups on an object and its ancestors into one alpha and two flags, walking upwards
 * from the object. Alphas multiply, while a single false among the groups visited switches that
 * flag off for good.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIRegistration.h"
#include "engine/ui/UIService.h"

REGISTER_COMPONENT(CanvasGroup) {
    UIRegistration::Describe(type);
}

void UIRegistration::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float value) {
    alpha_ = std::clamp(value, 0.0f, 1.0f);
}

namespace engine::ui {

GroupState GroupStateOf(const GameObject& go) {
    GroupState s;
    for (const Transform* t = &go.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        for (const Ref<Component>& c : t->Owner().Components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || g->IsDestroyed() || !g->enabled()) continue;
            // The registered field is alpha_ itself, which bypasses the clamp in SetAlpha, so it
            // is clamped here too. Alphas 0.5 and 0.4 give 0.2.
            s.alpha *= std::clamp(g->alpha(), 0.0f, 1.0f);
            s.interactable   = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop             = stop || g->ignoreParentGroups;
        }
        // Tested after the inner loop, so every group on the stopping object still counts.
        if (stop) break;
    }
    return s;
}

}  // namespace engine::ui
