/*
 * Ends the shop's upgrade glow when an animator state is left, looking the shop up through
 * GUIManager::instance at that moment.
 */
#include "menus/PreviewGlowAnimation.h"

#include "menus/GUIManager.h"
#include "menus/ShopManagerNew.h"

REGISTER_STATE_BEHAVIOUR(PreviewGlowAnimation);

void PreviewGlowAnimation::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
    Ref<GUIManager> gui = GUIManager::instance;
    if (!gui) return;  // the menu scene has gone
    if (Ref<ShopManagerNew> shop = gui->GetComponent<ShopManagerNew>())
        shop->StopUpgradeAnimation();
}
