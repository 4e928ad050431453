/*
 * Drives the tutorial from three saved keys copied into fields: while the copy of "ShopTut" is 0,
 * each frame looks for purchases and runs the matching shop step. Start takes the copies and each
 * completion call refreshes its own, so a key must be saved before that call is made. Menu steps
 * and shop steps are numbered separately, and the last shop step also runs a menu step. Steps
 * mostly exchange the places of two items, so running the same exchange twice undoes it.
 */
#include "menus/MenuTutorialManager.h"

#include "core/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/GUIManager.h"
#include "menus/ShopManager.h"

REGISTER_COMPONENT(MenuTutorialManager) {
    using M = MenuTutorialManager;
    type.Field("eventNumber", &M::eventNumber)
        .Field("shopEventNumber", &M::shopEventNumber)
        .Field("ShopTut", &M::ShopTut)
        .Field("trainTut", &M::trainTut)
        .Field("compTut", &M::compTut)
        .Field("grenadesEquipped", &M::grenadesEquipped)
        .Field("grenadesBought", &M::grenadesBought)
        .Field("pistolBought", &M::pistolBought)
        .Field("riflebought", &M::riflebought)
        .Field("shopDone", &M::shopDone)
        .Field("ShopManager", &M::ShopManager)
        .Field("shop", &M::shop)
        .Field("tutorial", &M::tutorial)
        .Field("selectMap", &M::selectMap)
        .Field("fade", &M::fade)
        .Field("grenade", &M::grenade)
        .Field("pistol", &M::pistol)
        .Field("mp5", &M::mp5)
        .Field("fade1", &M::fade1)
        .Field("fade2", &M::fade2)
        .Field("primaryTrans", &M::primaryTrans)
        .Field("secondaryTrans", &M::secondaryTrans)
        .Field("nextTrans", &M::nextTrans)
        .Field("primaryImage", &M::primaryImage)
        .Field("secondaryImage", &M::secondaryImage)
        .Field("backButton", &M::backButton)
        .Method("ShopTutorialDone", &M::ShopTutorialDone)
        .Method("TutorialCompleted", &M::TutorialCompleted)
        .Method("RunTutorial", &M::RunTutorial)
        .Method("UpdateEventNumber", &M::UpdateEventNumber)
        .Method("UpdateShopEvent", &M::UpdateShopEvent)
        .Method("SwapPrimSec", &M::SwapPrimSec);
}

namespace {

// Items are addressed by their place among their parent's children; a missing item or a place
// past the last child is logged and the move skipped.
void Exchange(const MenuTutorialManager& self, const Ref<Transform>& a, const Ref<Transform>& b) {
    if (!a || !b) {
        Log::Warning("MenuTutorialManager on '{}': an item to exchange is not set; skipped",
                     self.name());
        return;
    }
    // Both places are read before either move, because the first move shifts the children in
    // between. In the order x, a, y, b the places are 1 and 3, and the result is x, b, y, a.
    const int ia = a->GetSiblingIndex();
    const int ib = b->GetSiblingIndex();
    a->SetSiblingIndex(ib);
    b->SetSiblingIndex(ia);
}

void MoveTo(const MenuTutorialManager& self, const Ref<Transform>& t, int index) {
    // An unset item and an item without a parent both give a null parent, so one test covers them.
    // Place 3 needs at least four children, place 11 at least twelve.
    Ref<Transform> parent = t ? t->parent() : nullptr;
    if (!parent || index >= parent->childCount()) {
        Log::Warning("MenuTutorialManager on '{}': no item or no place {} to move it to; skipped",
                     self.name(), index);
        return;
    }
    t->SetSiblingIndex(index);
}

void Hide(const Ref<Transform>& t) {
    if (t) t->gameObject()->SetActive(false);
}

void Enable(const Ref<Image>& image) {
    if (image) image->SetEnabled(true);
}

}  // namespace

// --- The first frame

void MenuTutorialManager::Start() {
    // Inside this class the plain name means the field, so the type needs the leading colons.
    ShopManager                           = GetComponent<::ShopManager>();
    GameState::GetInstance().isInTutorial = false;
    ShopTut                               = PlayerPrefs::GetInt("ShopTut", 0);
    trainTut                              = PlayerPrefs::GetInt("TrainingDone", 0);
    compTut                               = PlayerPrefs::GetInt("TutorialComplete", 0);
    // With the shop part unfinished no menu step runs here, and primaryImage and secondaryImage
    // are left as they are; shop steps 3 and 4 enable them.
    if (ShopTut == 0) {
        Hide(nextTrans);
        return;
    }
    // Training not done gives 2, training done with the tutorial incomplete gives 3, both done
    // gives 4. The step is passed directly, so eventNumber keeps its value.
    UpdateEventNumber(trainTut == 0 ? 2 : compTut == 0 ? 3 : 4);
    Enable(primaryImage);
    Enable(secondaryImage);
}

// --- The frame

void MenuTutorialManager::Update() {
    // Tests the copy, not the key: saving "ShopTut" does not end the watching until
    // ShopTutorialDone reads it again. The fades are hidden anew on each later frame once compTut
    // is 1.
    if (ShopTut == 0) {
        WatchShopKeys();
    } else if (compTut == 1) {
        Hide(fade1);
        Hide(fade2);
    }
    DeveloperKey();
}

// Each shop step fires once, as soon as its key shows the purchase.
void MenuTutorialManager::WatchShopKeys() {
    // A count of 1 leaves this step due; 2 runs it. The three tests are independent, so purchases
    // already saved when the menu opens run steps 2, 3 and 4 in that order within one frame.
    if (grenadesBought && PlayerPrefs::GetInt("Grenades", 0) > 1) {
        grenadesBought = false;
        UpdateShopEvent(2);
    }
    if (pistolBought && PlayerPrefs::GetInt("weapon0", 0) == 1) {
        pistolBought = false;
        UpdateShopEvent(3);
    }
    if (riflebought && PlayerPrefs::GetInt("weapon1", 0) == 1) {
        riflebought = false;
        UpdateShopEvent(4);
    }
}

// Each press of P runs the menu step after eventNumber. Past 4 the number still grows, but
// UpdateEventNumber ignores it.
void MenuTutorialManager::DeveloperKey() {
    if (!Input::GetKeyDown(KeyCode::P)) return;
    ++eventNumber;
    UpdateEventNumber(eventNumber);
}

// --- Steps

void MenuTutorialManager::UpdateEventNumber(int eventBehave) {
    switch (eventBehave) {
        case 2:
            Exchange(*this, tutorial, shop);
            break;
        case 3:
            Exchange(*this, selectMap, shop);
            break;
        case 4:
            // The same exchange as step 2, so 2 followed by 4 puts both items back, while going
            // directly to 4, as Start can, leaves them exchanged.
            Exchange(*this, tutorial, shop);
            Hide(fade);
            break;
        default:
            break;
    }
}

void MenuTutorialManager::UpdateShopEvent(int eventBehave) {
    switch (eventBehave) {
        case 2:
            Exchange(*this, pistol, grenade);
            MoveTo(*this, primaryTrans, 3);
            break;
        case 3:
            Exchange(*this, mp5, pistol);
            if (ShopManager) ShopManager->EquipGun(0);
            // primaryTrans gives up place 3 again for place 1 before secondaryTrans takes 3. Each
            // move shifts the siblings, so the order of these calls matters.
            MoveTo(*this, primaryTrans, 3);
            Enable(primaryImage);
            MoveTo(*this, primaryTrans, 1);
            MoveTo(*this, secondaryTrans, 3);
            break;
        case 4:
            if (ShopManager) ShopManager->EquipGun(1);
            Enable(secondaryImage);
            SwapPrimSec(2);
            // Start leaves eventNumber at its initial 1, so unless the P key has advanced it this
            // runs menu step 2.
            ++eventNumber;
            UpdateEventNumber(eventNumber);
            Hide(fade1);
            if (backButton)
                if (Ref<Animator> animator = backButton->GetComponent<Animator>())
                    animator->SetBool("Animate", true);
            MoveTo(*this, fade2, 11);
            shopDone = true;
            break;
        default:
            break;
    }
}

// 2 exchanges the two items, as the last shop step does; 1 moves primaryTrans alone; other values
// do nothing.
void MenuTutorialManager::SwapPrimSec(int what) {
    if (what == 2) Exchange(*this, primaryTrans, secondaryTrans);
    if (what == 1) MoveTo(*this, primaryTrans, 3);
}

// Needs "ShopTut" saved beforehand: a nonzero value read here ends the purchase watching in
// Update. nextTrans, which Start may have hidden, is shown whatever the key holds.
void MenuTutorialManager::ShopTutorialDone() {
    ShopTut = PlayerPrefs::GetInt("ShopTut", 0);
    if (nextTrans) nextTrans->gameObject()->SetActive(true);
}

// Needs "TutorialComplete" saved beforehand, since Update hides the fades only when the copy
// equals 1. Step 4 runs whatever the value.
void MenuTutorialManager::TutorialCompleted() {
    compTut = PlayerPrefs::GetInt("TutorialComplete", 0);
    UpdateEventNumber(4);
    Enable(primaryImage);
    Enable(secondaryImage);
}

// The training range: its scene runs mission 0 in tutorial mode.
void MenuTutorialManager::RunTutorial() {
    if (Ref<GUIManager> gui = GUIManager::instance) gui->ButtonClick();
    auto& game          = GameState::GetInstance();
    // Both values are set before the load so that the new scene can find them. Start clears
    // isInTutorial when this menu runs again.
    game.currentMission = GameState::AllMissions::k_Tutorial;
    game.isInTutorial   = true;
    Log::Info("Tutoiral manager");
    SceneManager::LoadScene("Tutorial");
}
