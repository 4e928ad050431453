// PlayerWeapons: the grenade throw and the goggles change through the two hands slots, and the
// power cut of the dark tunnel (mission 6) that kills a player without goggles.

#include "core/GameState.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "hud/GUIManagerInGame.h"
#include "hud/WarningNotify.h"
#include "mission/ObjectivesManager.h"
#include "player/FPSPlayer.h"
#include "player/GrenadeScript.h"
#include "player/PlayerShared.h"
#include "player/PlayerWeapons.h"

namespace {

// Runs the grenade throw and the goggles change as countdowns, stepped once per call, and the
// power cut as a chain of delayed calls. Each countdown does its one real action at a set point,
// then brings back currentLoadedWeapon through Select and refills its timer. Both share the flag
// once, which is true when a countdown begins and false after its action, so the two must not
// overlap. The power cut goes from AnimateDarkTunnel to TunnelDark to KillPlayer, and switchGoggle
// decides at each stage whether the player is spared.
constexpr float kGrenadeLeavesHand = 0.33f;  // s before the end of a throw
constexpr float kGoggleSwitch      = 0.03f;  // s from the end (on) or the start (off) of a change

// Gives an empty reference when the in-game screens or the button are absent, so callers test the
// result before using it.
Ref<Animator> NightButtonAnimator() {
    auto screens = GUIManagerInGame::instance;
    if (!screens || !screens->nightVisionButton) return {};
    return screens->nightVisionButton->GetComponent<Animator>();
}

// An empty or unknown material name leaves the mesh with the material it has.
void SetMaterial(const Ref<MeshRenderer>& mesh, const std::string& material) {
    if (!mesh || material.empty()) return;
    if (auto found = Material::Find(material)) mesh->SetSharedMaterial(found);
}

bool InDarkTunnel() {
    return GameState::GetInstance().currentMission == GameState::AllMissions::k_TunnelDark;
}

}  // namespace

void PlayerWeapons::UpdateGrenadeStats() {
    if (GrenadeLabel) GrenadeLabel->text = std::to_string(PlayerPrefs::GetInt("Grenades", 0));
}

// --- Grenade

void PlayerWeapons::grenadeThrowFunc() {
    // Counts down from grenadeTimer: the grenade appears at 0.33 s left, the weapon returns at 0.
    timerGren -= Time::deltaTime();
    // The hands play "Pull" then "Fire"; queued again only once the last pair has played, so a
    // throw holds two clips in the queue rather than two more every frame.
    if (fireAnim && !fireAnim->isPlaying()) {
        fireAnim->CrossFadeQueued("Pull", 0.3f);
        fireAnim->CrossFadeQueued("Fire", 0.3f);
    }
    // The test is "at or below", since a frame rarely lands on 0.33 exactly; once then keeps later
    // frames from throwing again. It is cleared before the template check, so a failed throw warns
    // once and costs no grenade.
    if (timerGren <= kGrenadeLeavesHand && once) {
        once = false;
        if (GrenadeObject && grenOrigin) {
            auto origin = grenOrigin->transform();
            auto thrown = Instantiate(GrenadeObject, origin->position(), origin->rotation());
            if (auto script = thrown->GetComponent<GrenadeScript>()) {
                script->player  = grenOrigin;
                script->grenade = true;
            }
            PlayerPrefs::SetInt("Grenades", PlayerPrefs::GetInt("Grenades", 0) - 1);
            UpdateGrenadeStats();
        } else {
            Log::Warning("PlayerWeapons on '{}': no grenade template or origin; nothing thrown",
                         name());
        }
    }
    // Tested after the release, so a single long frame that passes both marks still throws before
    // the state is reset for the next throw.
    if (timerGren <= 0) {
        throwGrenade = false;
        Select(currentLoadedWeapon);
        once      = true;
        timerGren = grenadeTimer;
    }
}

// --- Goggles

void PlayerWeapons::equipNightFunc(int equip) {
    // Both directions count down from nightTimer. With a nightTimer of 1, putting on swaps at 0.03
    // s left, while taking off swaps at 0.97 s left, just after the start.
    timerN -= Time::deltaTime();
    auto hands = nightPlayer ? nightPlayer->GetComponent<Animation>() : Ref<Animation>();
    if (equip) {
        if (hands) hands->CrossFade("Goggle", 0.3f);
        if (timerN <= kGoggleSwitch && once) {
            Log::Info("Goggle");
            player::SetActive(nightVision, true);
            // The tunnel gets its night materials together with the night view, and its plain ones
            // again when the view goes off.
            if (isTunnel) SetTunnelLook(tunnelGroundN, tunnelWoodN);
            player::SetActive(Goggle, false);
            once = false;
        }
    } else {
        if (hands) hands->CrossFade("GoggleDown", 0.3f);
        if (timerN <= nightTimer - kGoggleSwitch && once) {
            Log::Info("Goggle");
            player::SetActive(nightVision, false);
            if (isTunnel) SetTunnelLook(tunnelGround, tunnelWood);
            player::SetActive(Goggle, true);
            once = false;
        }
    }
    // Comes after the swap in either branch, so a long frame cannot finish the change without
    // making it.
    if (timerN <= 0) {
        Log::Info("completed");
        equipNight = false;
        Select(currentLoadedWeapon);
        once   = true;
        timerN = nightTimer;
    }
}

void PlayerWeapons::SetTunnelLook(const std::string& ground, const std::string& wood) {
    // In the dark tunnel the ground's animator is stopped before the materials are set, as
    // AnimateDarkTunnel may have left it running.
    if (InDarkTunnel() && tunnelGroundMesh)
        if (auto animator = tunnelGroundMesh->GetComponent<Animator>()) animator->SetEnabled(false);
    SetMaterial(tunnelGroundMesh, ground);
    SetMaterial(tunnelWoodMesh, wood);
}

void PlayerWeapons::ShowGoggleHint(bool shown) {
    auto screens = GUIManagerInGame::instance;
    auto button  = screens ? screens->nightVisionButton : Ref<GameObject>();
    auto hint    = button ? button->transform()->Find("GoggleText") : Ref<Transform>();
    // The button needs a child "GoggleText" that has a child of its own; otherwise nothing is
    // shown or hidden.
    if (!hint || hint->childCount() == 0) {
        Log::Error("aaaaaaaaaa");
        return;
    }
    hint->gameObject()->SetActive(shown);
    hint->GetChild(0)->gameObject()->SetActive(shown);
}

// --- Power cut

void PlayerWeapons::AnimateDarkTunnel() {
    if (auto animator = NightButtonAnimator()) animator->SetInteger("animState", 1);
    // Goggles already on end the sequence here, after the button animation has been started.
    if (switchGoggle) return;
    if (tunnelGroundMesh)
        if (auto animator = tunnelGroundMesh->GetComponent<Animator>()) animator->SetEnabled(true);
    ShowGoggleHint(true);
    // One second of the ground animation, then the dark look; the death check follows 15 s after
    // that, 16 s from the start.
    Invoke("TunnelDark", 1);
}

void PlayerWeapons::TunnelDark() {
    // Checked again because the goggles may have gone on during the second of waiting; returning
    // here also means KillPlayer is not scheduled.
    if (switchGoggle) return;
    if (tunnelGroundMesh)
        if (auto animator = tunnelGroundMesh->GetComponent<Animator>()) animator->SetEnabled(false);
    SetMaterial(tunnelGroundMesh, tunnelGroundDark);
    SetMaterial(tunnelWoodMesh, tunnelWoodsDark);
    SetMaterial(tunnelLightsMesh, tunnelLightsDark);
    if (auto objectives = ObjectivesManager::instance)
        objectives->ShowNotificiationAlert(
            "Enemy has cut down the power. Equip night vision goggles.",
            ", press <color=cyan>Goggle</color> button on top right", 0.25f);
    if (WarningNotify::instance) WarningNotify::instance->Notify("Equip Night Vision", 15, 0);
    Invoke("KillPlayer", 15);
}

void PlayerWeapons::KillPlayer() {
    // The button animation and the hint end whether or not the player is spared; the damage
    // depends on switchGoggle at this moment.
    if (auto animator = NightButtonAnimator()) animator->SetEnabled(false);
    ShowGoggleHint(false);
    if (!switchGoggle && FPSPlayerComponent) FPSPlayerComponent->ApplyDamage(10000, false);
}
