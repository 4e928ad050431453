// ClickCheck: registration, building the row on the first frame, the preview, card taps, the
// confirm popups and the labels of every frame.

#include "menus/ClickCheck.h"

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "menus/GUIManager.h"
#include "menus/MenuWidgets.h"
#include "menus/Tutorial.h"

using menus::Show;
using Gun = GameState::AllGuns;

// WeaponList holds WeaponStructure records, each with a WeaponStats inside, so both types describe
// their own fields for the registration below.
void ClickCheck::WeaponStats::DescribeFields(RecordBuilder<WeaponStats>& r) {
    r.Field("accuracy", &WeaponStats::accuracy)
        .Field("damage", &WeaponStats::damage)
        .Field("range", &WeaponStats::range);
}

void ClickCheck::WeaponStructure::DescribeFields(RecordBuilder<WeaponStructure>& r) {
    r.Field("name", &WeaponStructure::name)
        .Field("WeaponImage", &WeaponStructure::WeaponImage)
        .Field("price", &WeaponStructure::price)
        .Field("stats", &WeaponStructure::stats);
}

// Click has two overloads, and the cast in its entry picks the one without arguments; the plain
// member name would be ambiguous.
REGISTER_COMPONENT(ClickCheck) {
    using C = ClickCheck;
    type.Field("WeaponList", &C::WeaponList)
        .Field("ScrollItem", &C::ScrollItem)
        .Field("ScrollContent", &C::ScrollContent)
        .Field("contentRect", &C::contentRect)
        .Field("itemWidth", &C::itemWidth)
        .Field("previewText", &C::previewText)
        .Field("previewImage", &C::previewImage)
        .Field("accuracy", &C::accuracy)
        .Field("damage", &C::damage)
        .Field("range", &C::range)
        .Field("previewPurchase", &C::previewPurchase)
        .Field("StatsArmor", &C::StatsArmor)
        .Field("armorUpgradeButton", &C::armorUpgradeButton)
        .Field("armorUpgradePrice", &C::armorUpgradePrice)
        .Field("armorMedalIcon", &C::armorMedalIcon)
        .Field("upgrade", &C::upgrade)
        .Field("greenSprite", &C::greenSprite)
        .Field("ArmorUpgradePrices", &C::ArmorUpgradePrices)
        .Field("StatsPanel", &C::StatsPanel)
        .Field("confirmPurchase", &C::confirmPurchase)
        .Field("notEnoughMedals", &C::notEnoughMedals)
        .Field("primaryImage", &C::primaryImage)
        .Field("secondaryImage", &C::secondaryImage)
        .Field("primarySelect", &C::primarySelect)
        .Field("secondarySelect", &C::secondarySelect)
        .Field("legendaryLock", &C::legendaryLock)
        .Field("medalLabel", &C::medalLabel)
        .Field("grenadeLabel", &C::grenadeLabel)
        .Field("armorLabel", &C::armorLabel)
        .Field("selectedWeapon", &C::selectedWeapon)
        .Field("state", &C::state)
        .Method("Click", static_cast<void (C::*)()>(&C::Click))
        .Method("ConfirmPurchasePopup", &C::ConfirmPurchasePopup)
        .Method("VanishConfirmPurchase", &C::VanishConfirmPurchase)
        .Method("vanishNotEnough", &C::vanishNotEnough)
        .Method("Purchase", &C::Purchase)
        .Method("UpgradeArmor", &C::UpgradeArmor)
        .Method("SelectPrimary", &C::SelectPrimary)
        .Method("SelectSecondary", &C::SelectSecondary)
        .Method("EquipPrimarySecondary", &C::EquipPrimarySecondary)
        .Method("ForceBuySelectedWeapon", &C::ForceBuySelectedWeapon)
        .Method("ResetMenu", &C::ResetMenu)
        .Method("UpdatePrimSecGUI", &C::UpdatePrimSecGUI)
        .Method("UpdateGUI", &C::UpdateGUI)
        .Method("UpdateArmorUpgradeGUI", &C::UpdateArmorUpgradeGUI)
        .Method("JHOOT", &C::JHOOT)
        .Method("populateScrollView", &C::populateScrollView);
}

namespace {

// The upper bound for StoredGun. It has to grow with the enum, or a stored gun of value 21 would
// be read as Unarmed.
constexpr int kGunCount = 21;  // AllGuns values 0..20

void ClickSound() {
    if (Ref<GUIManager> gui = GUIManager::instance) gui->ButtonClick();
}

// An equipped gun as stored (default Unarmed); a value outside the guns reads as Unarmed.
Gun StoredGun(const char* key) {
    const int value = PlayerPrefs::GetInt(key, 0);
    if (value < 0 || value >= kGunCount) {
        Log::Warning("ClickCheck: \"{}\" holds {}, no gun; read as Unarmed", key, value);
        return Gun::Unarmed;
    }
    return static_cast<Gun>(value);
}

}  // namespace

// --- Building

void ClickCheck::Start() {
    // The order matters: ResetMenu previews card 0 and draws the equipped guns, so the cards and
    // both weapons in GameState must be in place before it runs.
    populateScrollView(GunInterface::kCards);
    auto& game           = GameState::GetInstance();
    game.primaryWeapon   = StoredGun("primaryWeaponGun");
    game.secondaryWeapon = StoredGun("secWeaponGun");
    ResetMenu();
}

// Cards without a template, a catalogue entry or a GunInterface are logged and left out.
void ClickCheck::populateScrollView(int count) {
    if (!ScrollContent) {
        Log::Error("ClickCheck on '{}': no ScrollContent; the row is not built", name());
        return;
    }
    // Filled with empty references up front, so an index stays equal to the card value even when
    // cards are skipped. A negative count gives an empty row.
    cards_.assign(static_cast<size_t>(std::max(count, 0)), nullptr);
    // The tap listener keeps this reference so that it can test the component before calling it.
    Ref<ClickCheck> self = this;
    for (int n = 0; n < count; ++n) {
        const auto i = static_cast<size_t>(n);
        // The size tests come before the element accesses they protect.
        if (i >= ScrollItem.size() || !ScrollItem[i] || i >= WeaponList.size()) {
            Log::Warning(
                "ClickCheck on '{}': card {} has no template or catalogue entry ({} templates, "
                "{} entries); skipped",
                name(), n, ScrollItem.size(), WeaponList.size());
            continue;
        }
        // The row widens by one card for each template used: thirteen cards at the default 0.1 add
        // 1.3 to the anchor.
        if (contentRect) contentRect->anchorMax.x += itemWidth;
        Ref<GameObject>   obj  = Instantiate(ScrollItem[i], ScrollContent->transform());
        Ref<GunInterface> card = obj->GetComponent<GunInterface>();
        if (!card) {
            Log::Warning("ClickCheck on '{}': template {} has no GunInterface; skipped", name(), n);
            DestroyImmediate(obj);
            continue;
        }
        const WeaponStructure& entry = WeaponList[i];
        card->gunImage               = entry.WeaponImage;
        // The loop index becomes the card's GunType, so ScrollItem and WeaponList must both follow
        // the order of that enum.
        card->thisGun                = static_cast<GunType>(n);
        if (Ref<Button> button = obj->GetComponent<Button>())
            button->onClick.AddListener([self, card] {
                if (self) self->Click(card);
            });
        // Ownership is stored per card, for example under "weapon3"; only the value 1 counts as
        // owned.
        const bool owned = PlayerPrefs::GetInt("weapon" + std::to_string(n), 0) == 1;
        card->populateGunDesctription(entry.price, entry.stats.accuracy, entry.stats.damage,
                                      entry.stats.range);
        card->onGunPurchase(owned);
        cards_[i] = card;
    }
}

Ref<GunInterface> ClickCheck::Card(int n) const {
    if (n < 0 || n >= static_cast<int>(cards_.size())) return nullptr;
    return cards_[static_cast<size_t>(n)];
}

// Puts the shop back to its opening view: no legendary lock, card 0 previewed and selected, the
// weapon stats panel in front. It leaves state alone, so UpdateGUI draws the current primary or
// secondary choice again.
void ClickCheck::ResetMenu() {
    Show(legendaryLock, false);
    UpdatePrimSecGUI();
    if (Ref<GunInterface> first = Card(0); first && first->DescComponent)
        GunPreview(*first->DescComponent);
    // Empty when card 0 was skipped; ConfirmPurchasePopup then returns without opening anything.
    selectedWeapon = Card(0);
    ShowPanels(true);
    if (Ref<Tutorial> tutorial = GetComponent<Tutorial>()) {
        int built = 0;
        for (const auto& card : cards_) built += card ? 1 : 0;
        tutorial->PopulateTutorial(built);  // the cards in the row, skipped ones left out
    }
    UpdateGUI();
}

// The picture of an equipped gun: the catalogue entry of its card (GameState::GetIndex, card 0
// for any gun without one).
Sprite ClickCheck::CardPicture(int card) const {
    // Checked here because WeaponList may be shorter than the row, so a valid card number can
    // still lack an entry.
    if (card < 0 || card >= static_cast<int>(WeaponList.size())) {
        Log::Warning("ClickCheck on '{}': no catalogue entry {} for the equip picture", name(),
                     card);
        return {};
    }
    return WeaponList[static_cast<size_t>(card)].WeaponImage;
}

// Whether a picture shows depends on the stored key, while which picture it is depends on
// GameState. A change of gun must therefore reach both before this is called. A stored 0, Unarmed,
// disables the image.
void ClickCheck::UpdatePrimSecGUI() {
    const auto& game = GameState::GetInstance();
    if (primaryImage) {
        primaryImage->SetEnabled(PlayerPrefs::GetInt("primaryWeaponGun", 0) != 0);
        primaryImage->sprite = CardPicture(game.GetIndex(game.primaryWeapon));
    }
    if (secondaryImage) {
        secondaryImage->SetEnabled(PlayerPrefs::GetInt("secWeaponGun", 0) != 0);
        secondaryImage->sprite = CardPicture(game.GetIndex(game.secondaryWeapon));
    }
}

// --- Preview and taps

void ClickCheck::GunPreview(const GunDescription& desc) {
    if (previewText) previewText->text = desc.Name;
    if (previewImage) previewImage->sprite = desc.GunImage;
    if (accuracy) accuracy->SetFillAmount(desc.Accuracy);
    if (damage) damage->SetFillAmount(desc.Damage);
    if (range) range->SetFillAmount(desc.Range);
    // The buy button appears only for guns not yet bought. Click may hide it again for a locked
    // gun, so that test has to follow this call.
    if (previewPurchase) Show(previewPurchase->gameObject(), !desc.Purchased);
}

// Shows one of the two panels and hides the other, so they never overlap.
void ClickCheck::ShowPanels(bool stats) {
    Show(StatsPanel, stats);
    Show(StatsArmor, !stats);
}

void ClickCheck::Click() {
    // The search goes up through the parents, so a selected child object of a card also leads to
    // its card.
    Ref<EventSystem>  events = EventSystem::current();
    Ref<GameObject>   tapped = events ? events->currentSelectedGameObject() : nullptr;
    Ref<GunInterface> card   = tapped ? tapped->GetComponentInParent<GunInterface>() : nullptr;
    if (!card) {
        Log::Warning("ClickCheck on '{}': a tap without a selected card; ignored", name());
        return;
    }
    Click(card);
}

void ClickCheck::Click(const Ref<GunInterface>& card) {
    // Played before the checks, so an ignored tap is still heard.
    ClickSound();
    if (!card || !card->DescComponent) {
        Log::Warning("ClickCheck on '{}': a tapped card without a description; ignored", name());
        return;
    }
    Log::Info("Click");
    const GunDescription& desc = *card->DescComponent;
    GunPreview(desc);
    Log::Info("create preview: {}", desc.Name);
    // The purchase popup takes its price from this card, so it must match the preview.
    selectedWeapon = card;
    // The weapon panel is the default; the armor branch below swaps it for the armor panel.
    ShowPanels(true);
    const GunType gun = card->thisGun;
    if (gun == GunType::FNP90 || gun == GunType::DSR50Sniper) {
        // These two guns stay locked until enough missions are completed. If totalMissionsHeroic
        // were 40, 39 completed missions would keep the lock and 40 would lift it.
        const bool locked = PlayerPrefs::GetInt("MissionsCompleted", 0) <
                            GameState::GetInstance().totalMissionsHeroic;
        Show(legendaryLock, locked);
        // Runs after GunPreview, which shows the buy button for any gun not yet bought; without
        // this line a locked gun would offer it.
        if (locked && previewPurchase) Show(previewPurchase->gameObject(), false);
    } else {
        // Clears the lock that a previously tapped gun may have left on screen.
        Show(legendaryLock, false);
    }
    if (gun == GunType::Armor) {
        ShowPanels(false);
        // The armor panel has its own price and step display, brought up to date each time the
        // card is tapped.
        UpdateArmorUpgradeGUI();
    }
    if (gun == GunType::M1911) SendTutorialStep(1);
    if (gun == GunType::MP_5) SendTutorialStep(4);
}

// The first-run highlight steps; all but the one of JHOOT only while the shop part of the
// tutorial is not done.
void ClickCheck::SendTutorialStep(int step, bool always) {
    // The always flag bypasses only this stored check; an object without a Tutorial still ends the
    // call below.
    if (!always && PlayerPrefs::GetInt("ShopTutorial", 0) != 0) return;
    Ref<Tutorial> tutorial = GetComponent<Tutorial>();
    if (!tutorial) return;
    Log::Info("ClickCheck: tutorial step {}", step);
    tutorial->ClickedInShop(step);
}

// Since state holds a single value, at most one frame is lit; with none both are hidden.
void ClickCheck::UpdateGUI() {
    Show(primarySelect, state == clickState::casePrimary);
    Show(secondarySelect, state == clickState::caseSecondary);
}

// --- Popups

void ClickCheck::ConfirmPurchasePopup(bool activate) {
    // Decides between the two popups and takes no medals itself.
    ClickSound();
    if (!selectedWeapon || !selectedWeapon->DescComponent) return;
    const int medals = PlayerPrefs::GetInt("StatstotalMedals", 0);
    // A balance equal to the price is enough: with a price of 50, 50 medals open the confirmation
    // and 49 the shortage notice. The activate argument matters only when the price can be met.
    if (medals < selectedWeapon->DescComponent->Price)
        Show(notEnoughMedals, true);
    else
        Show(confirmPurchase, activate);
}

void ClickCheck::VanishConfirmPurchase() {
    ClickSound();
    Show(confirmPurchase, false);
}

void ClickCheck::vanishNotEnough() {
    Show(notEnoughMedals, false);
}

// --- The frame

void ClickCheck::Update() {
    // The labels are rewritten every frame, so a changed balance, grenade count or armor value
    // shows up without the changing code having to refresh them.
    UpdateLabels();
}

void ClickCheck::UpdateLabels() {
    // The medals come from the statistics manager, not from the stored key that
    // ConfirmPurchasePopup reads; without a manager the label keeps its last text.
    if (medalLabel)
        if (Ref<GameStatisticsManager> stats = GameStatisticsManager::instance)
            medalLabel->text = std::to_string(stats->totalMedals);
    // Grenades and armor are read straight from the preferences, and a key never written shows as
    // 0.
    if (grenadeLabel) grenadeLabel->text = std::to_string(PlayerPrefs::GetInt("Grenades", 0));
    if (armorLabel) armorLabel->text = std::to_string(PlayerPrefs::GetInt("HasArmor", 0));
}
