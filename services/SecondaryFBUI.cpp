/*
 * Registers the window's fields and handlers by name and closes its panel, which it finds by
 * climbing from the loading text and not through a field of its own.
 */
#include "services/SecondaryFBUI.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace {
// Keeps the static handle from naming a component of the previous run after an engine reset.
const int resetHook = EngineHooks::reset().Add([] { SecondaryFBUI::instance = nullptr; });
}  // namespace

REGISTER_COMPONENT(SecondaryFBUI) {
    using S = SecondaryFBUI;
    type.Field("HeaderNotLoggedIn", &S::HeaderNotLoggedIn)
        .Field("HeaderLoggedIn", &S::HeaderLoggedIn)
        .Field("LoadingText", &S::LoadingText)
        .Field("LoginButton", &S::LoginButton)
        .Field("ProfilePic", &S::ProfilePic)
        .Field("WelcomeText", &S::WelcomeText)
        .Method("RedrawUI", &S::RedrawUI)
        .Method("OnLoginClicked", &S::OnLoginClicked)
        .Method("OnChallengeClicked", &S::OnChallengeClicked)
        .Method("OnBragClicked", &S::OnBragClicked)
        .Method("Close", &S::Close);
}

// Only the place of LoadingText in the hierarchy counts, so a hidden loading text still closes.
void SecondaryFBUI::Close() {
    const Ref<Transform> parent = LoadingText ? LoadingText->transform()->parent() : nullptr;
    // With Panel > Group > LoadingText, parent is Group and panel is Panel. A null at either step
    // carries through to the check below, so moving LoadingText changes what gets closed.
    const Ref<Transform> panel  = parent ? parent->parent() : nullptr;
    if (!panel) {
        Log::Warning(
            "SecondaryFBUI on '{}': LoadingText has no object two levels above it; "
            "nothing closed",
            name());
        return;
    }
    // The panel is deactivated, not destroyed, so it can be shown again.
    panel->gameObject()->SetActive(false);
}
