/*
 * Handles clicks, hovering and textures for the campaign tabs. The tabs share their selection
 * through the static compaingSelected instead of calling one another: a click reads the old value,
 * runs the panel animations for that change, and then writes the new value. The writes must come
 * last, since the animation choice depends on the tab being left. The first two tabs poll the
 * value in Update to pick their texture.
 */
#include "menus/CompaignTabs.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/CompaignAnimations.h"
#include "menus/OlderMenuParts.h"

using namespace menus::older;

namespace {
// The selection is static and outlives the tab objects, so an engine reset has to restore it. The
// constant exists so that the hook is added during static initialization.
const int resetHook = EngineHooks::reset().Add([] { Compaign1Controller::compaingSelected = 1; });

// The three tab classes declare these members separately and share no base that holds them, so a
// template registers the common names once.
template <class T>
void TabFields(TypeBuilder<T>& type) {
    type.Field("compaign1Levels", &T::compaign1Levels)
        .Field("compaign2Levels", &T::compaign2Levels)
        .Field("compaign3Levels", &T::compaign3Levels)
        .Field("normalTex", &T::normalTex)
        .Field("btnClick", &T::btnClick);
}

// The second campaign's panel slides out (coming from its tab) or in.
void SlideCampaign2(const Component& tab, const Ref<GameObject>& panel, bool in) {
    // Nothing slides when the panel yields no animation component.
    if (auto anim = PanelPart<compaign2Animation>(tab, panel, "compaign2Levels"))
        in ? anim->loadAnimation() : anim->stopanimation();
}
}  // namespace

REGISTER_COMPONENT(Compaign1Controller) {
    TabFields(type);
    type.Field("hoverTex", &Compaign1Controller::hoverTex);
}

REGISTER_COMPONENT(Compaign2Controller) {
    TabFields(type);
    type.Field("hoverTex", &Compaign2Controller::hoverTex)
        .Field("campaign2Locked", &Compaign2Controller::campaign2Locked)
        .Field("levels", &Compaign2Controller::levels)
        .Field("textLocked", &Compaign2Controller::textLocked);
}

REGISTER_COMPONENT(LockedCompaignTab) {
    TabFields(type);
    type.Field("LockedTex", &LockedCompaignTab::LockedTex);
}
// The fields are registered on the shared base, so the two derived tabs add none of their own.
REGISTER_COMPONENT(Compaign3Controller) {}
REGISTER_COMPONENT(Compaign4Controller) {}

// --- Tab 1

void Compaign1Controller::Start() {
    // A value left over from an earlier visit to the menu is dropped, so tab 1 starts selected.
    compaingSelected = 1;
}

void Compaign1Controller::Update() {
    // Checked each frame, so this tab drops its selected look after a click on another tab without
    // being told.
    ShowTexture(*this, compaingSelected == 1 ? hoverTex : normalTex, warnedImage_);
}

void Compaign1Controller::OnPointerEnter(const PointerEventData&) {
    ShowTexture(*this, hoverTex, warnedImage_);
}

void Compaign1Controller::OnPointerExit(const PointerEventData&) {
    ShowTexture(*this, normalTex, warnedImage_);
}

void Compaign1Controller::OnPointerClick(const PointerEventData&) {
    ClickSound(*this, btnClick, kQuietClick, warnedAudio_);
    // The old selection decides what moves: from tab 2 its panel slides out, from tab 3 the third
    // and first panels are notified, and a repeated click on tab 1 moves nothing.
    if (compaingSelected == 2) {
        SlideCampaign2(*this, compaign2Levels, false);
    } else if (compaingSelected == 3) {
        if (auto third = PanelPart<compaign3Animation>(*this, compaign3Levels, "compaign3Levels"))
            third->stopanimation();
        if (auto first = PanelPart<compaign1Animation>(*this, compaign1Levels, "compaign1Levels"))
            first->loadAnimation();
    }
    compaingSelected = 1;
}

// --- Tab 2

void Compaign2Controller::Start() {
    if (levels) levels->SetActive(true);
    if (textLocked) textLocked->SetActive(false);
    ShowTexture(*this, normalTex, warnedImage_);
    // Until this is cleared, the hover handlers and Update leave the texture alone.
    campaign2Locked = false;
}

void Compaign2Controller::Update() {
    if (campaign2Locked) return;
    ShowTexture(*this, Compaign1Controller::compaingSelected == 2 ? hoverTex : normalTex,
                warnedImage_);
}

void Compaign2Controller::OnPointerEnter(const PointerEventData&) {
    if (!campaign2Locked) ShowTexture(*this, hoverTex, warnedImage_);
}

void Compaign2Controller::OnPointerExit(const PointerEventData&) {
    if (!campaign2Locked) ShowTexture(*this, normalTex, warnedImage_);
}

void Compaign2Controller::OnPointerClick(const PointerEventData&) {
    ClickSound(*this, btnClick, kQuietClick, warnedAudio_);
    // A reference to the shared value, so the assignment at the end changes the selection for all
    // the tabs.
    std::int32_t& selected = Compaign1Controller::compaingSelected;
    if (selected == 1) {
        if (auto first = PanelPart<compaign1Animation>(*this, compaign1Levels, "compaign1Levels"))
            first->stopanimation();
        SlideCampaign2(*this, compaign2Levels, true);
    } else if (selected == 3) {
        if (auto third = PanelPart<compaign3Animation>(*this, compaign3Levels, "compaign3Levels"))
            third->stopanimation();
        SlideCampaign2(*this, compaign2Levels, true);
    }
    selected = 2;
}

// --- Tabs 3 and 4

void LockedCompaignTab::Update() {
    // At 20 the tab still looks locked and at 21 it turns normal. A missing key reads as 0, which
    // is locked.
    const bool locked = PlayerPrefs::GetInt("campaign2Completed", 0) <= 20;
    ShowTexture(*this, locked ? LockedTex : normalTex, warnedImage_);
}

void LockedCompaignTab::OnPointerClick(const PointerEventData&) {
    ClickSound(*this, btnClick, kQuietClick, warnedAudio_);
    // Panel 2 needs to leave only when it was the selected one; coming from tab 1 or 3, nothing
    // slides.
    if (Compaign1Controller::compaingSelected == 2) SlideCampaign2(*this, compaign2Levels, false);
    Compaign1Controller::compaingSelected = 3;
}
