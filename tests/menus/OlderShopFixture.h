/*
 * Builds two shop screens and a menu walk-through object by object, so that tests can drive the
 * real components without loading a menu scene. SetUp resets the frame time and the shared game
 * state and creates the statistics manager; a test then calls MakeCardShop or MakeSlotShop. Each
 * builder creates the objects, fills in the component references and last runs one engine step, so
 * the first frame sees a complete screen. The builders leave their results in members which the
 * small helpers below read, so a helper such as Tap or Badges needs its own builder called first.
 * Several helpers find children by index, which ties them to the order in which the builders
 * create objects.
 */
#pragma once
// The older shops built in code as their scene objects would carry them: the medal card shop with
// thirteen card templates and its preview and popups, the slot shop with its carousel of cards,
// and the menu walk-through's items. The statistics manager comes first, as the persistent
// managers do; a "Tutorial" scene of the test's own takes the training load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioHistory.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/ClickCheck.h"
#include "menus/GUIManager.h"
#include "menus/GunDescription.h"
#include "menus/GunInterface.h"
#include "menus/MenuTutorialManager.h"
#include "menus/ShopManager.h"
#include "menus/Tutorial.h"
#include "tests/engine/core/EngineFixture.h"

class OlderShopTest : public EngineTest {
  protected:
    using Gun = GameState::AllGuns;

    // The base set-up has to come first because everything after it uses the engine. GameState is
    // a shared instance, so the weapons, mission and tutorial flag are written out here and a case
    // does not depend on what an earlier one chose.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(1280, 720);
        Engine::SetFrameTime(0.02f);  // one physics step a frame
        files_.Write("Scenes/Tutorial", R"({"objects": []})");
        auto& game           = GameState::GetInstance();
        game.primaryWeapon   = Gun::Mp5;
        game.secondaryWeapon = Gun::M1911;
        game.currentMission  = GameState::AllMissions::k_None;
        game.isInTutorial    = false;
        // SetMedals and Medals go through GameStatisticsManager::instance without a null check, so
        // this component has to exist before either is called.
        stats = GameObject::Create("Managers")->AddComponent<GameStatisticsManager>();
    }

    // A fresh engine, store and statistics manager between the cases of a table.
    void Restart() { SetUp(); }

    // Both the stored balance and the statistics manager's.
    static void SetMedals(int medals) {
        // The two places are written together so that code reading the store and code reading the
        // manager see the same balance.
        PlayerPrefs::SetInt("StatstotalMedals", medals);
        GameStatisticsManager::instance->totalMedals = medals;
    }
    static int Medals() { return GameStatisticsManager::instance->totalMedals; }

    // Without a parent the object stays at the root. Children end up in the order of the Make
    // calls, and Badges, PriceLabel and Order rely on that.
    static Ref<GameObject> Make(const std::string& name, const Ref<GameObject>& parent = nullptr) {
        Ref<GameObject> obj = GameObject::Create(name);
        if (parent) obj->transform()->SetParent(parent->transform(), false);
        return obj;
    }
    template <class T>
    static Ref<T> Make(const std::string& name, const Ref<GameObject>& parent = nullptr) {
        return Make(name, parent)->AddComponent<T>();
    }
    // Reads the object's own flag and not its parents', so a visible child of a hidden parent
    // still counts as shown. A null reference counts as hidden, which lets a test ask about an
    // object that may not exist.
    static bool Shown(const Ref<GameObject>& obj) { return obj && obj->activeSelf(); }
    static bool Shown(const Ref<Component>& c) { return c && c->gameObject()->activeSelf(); }
    static Ref<GameObject> Child(const Ref<GameObject>& obj, int i) {
        return obj->transform()->GetChild(i)->gameObject();
    }

    // A main-menu manager with its click sound and its gun panel.
    void MakeMenuManager() {
        gui = Make<GUIManager>("MenuManager");
        // The source must not start by itself; playback is left to the click code.
        gui->gameObject()->AddComponent<AudioSource>()->playOnAwake = false;
        gui->btnClick                                               = "Sounds/Click";
        gui->gunpannelGui                                           = Make("GunPanel");
    }
    // Counts by path, so this string has to stay equal to the one given to btnClick in
    // MakeMenuManager.
    static int Clicks() { return AudioHistory::Count("Sounds/Click"); }

    // --- The medal card shop, on a menu object with the first-run tutorial before it.

    static constexpr int kPrices[GunInterface::kCards] = {25,  40,  60,  50,  80, 90, 100,
                                                          110, 120, 150, 200, 10, 30};

    // The argument sets how many catalogue entries are filled in, while the templates stay at
    // kCards. A smaller number therefore leaves templates without an entry. It must not exceed
    // kCards, since each entry takes its price from kPrices by index.
    Ref<ClickCheck> MakeCardShop(int catalogue = GunInterface::kCards) {
        menu                   = Make("Menu");
        Ref<GameObject> holder = Make("Templates");
        // Hidden before any card is made under it, so the templates are never active in the scene
        // although each keeps its own active flag set.
        holder->SetActive(false);
        tutorial = menu->AddComponent<Tutorial>();  // reads the first-run keys first
        card     = menu->AddComponent<ClickCheck>();
        for (int n = 0; n < GunInterface::kCards; ++n) {
            Ref<GameObject>   t  = Make("Card " + std::to_string(n), holder);
            Ref<GunInterface> gi = t->AddComponent<GunInterface>();
            t->AddComponent<Image>();
            t->AddComponent<Button>();
            t->AddComponent<CanvasGroup>();
            t->AddComponent<GunDescription>();
            // Both ownership marks start active; which of them should show is left to the shop
            // code.
            gi->purchased    = Make("Owned", t);
            gi->notPurchased = Make("NotOwned", t);
            gi->GunPreview   = Make<Image>("Picture", t);
            gi->GunPriceText = Make<Text>("Price", t);
            card->ScrollItem.push_back(t);
        }
        for (int n = 0; n < catalogue; ++n) {
            ClickCheck::WeaponStructure entry;
            entry.name        = "Card " + std::to_string(n);
            entry.WeaponImage = Sprite("Guns/" + std::to_string(n));
            entry.price       = kPrices[n];
            // The first figure grows with the card number, 0.2 for card 4 and 0.6 for card 12, so
            // a test can tell from it which card is previewed. The other two are the same for all
            // cards.
            entry.stats       = {0.05f * static_cast<float>(n), 0.5f, 0.25f};
            card->WeaponList.push_back(entry);
        }
        Ref<GameObject> row          = Make("Row", menu);
        // ScrollContent and contentRect are two views of one object: the row itself and its
        // rectangle.
        card->ScrollContent          = row;
        card->contentRect            = row->AddComponent<RectTransform>();
        card->contentRect->anchorMax = {0, 1};
        card->previewText            = Make<Text>("PreviewName", menu);
        card->previewImage           = Make<Image>("PreviewPicture", menu);
        card->accuracy               = Make<Image>("Accuracy", menu);
        card->damage                 = Make<Image>("Damage", menu);
        card->range                  = Make<Image>("Range", menu);
        card->previewPurchase        = Make<Image>("Buy", menu);
        card->StatsArmor             = Make("StatsArmor", menu);
        card->armorUpgradeButton     = Make<Button>("ArmorUpgrade", menu);
        // Make adds just the Button, so the image is added by hand. Its sprite differs from
        // greenSprite, which makes a change of button colour visible to a test.
        card->armorUpgradeButton->gameObject()->AddComponent<Image>()->sprite = Sprite("UI/Blue");
        card->armorUpgradePrice  = Make<Text>("ArmorPrice", menu);
        card->armorMedalIcon     = Make("ArmorMedal", menu);
        card->upgrade            = Make<Image>("ArmorBar", menu);
        card->greenSprite        = Sprite("UI/Green");
        card->ArmorUpgradePrices = {40, 60};
        card->StatsPanel         = Make("StatsPanel", menu);
        card->confirmPurchase    = Make("ConfirmPopup", menu);
        card->notEnoughMedals    = Make("ShortPopup", menu);
        // Make leaves objects active, so the popups have to be closed before the first frame or a
        // test would begin with both open.
        card->confirmPurchase->SetActive(false);
        card->notEnoughMedals->SetActive(false);
        card->primaryImage    = Make<Image>("Primary", menu);
        card->secondaryImage  = Make<Image>("Secondary", menu);
        card->primarySelect   = Make("PrimaryFrame", menu);
        card->secondarySelect = Make("SecondaryFrame", menu);
        card->legendaryLock   = Make("LegendaryLock", menu);
        card->medalLabel      = Make<Text>("Medals", menu);
        card->grenadeLabel    = Make<Text>("Grenades", menu);
        card->armorLabel      = Make<Text>("Armors", menu);
        // This step must stay behind the last assignment: what the components do in their first
        // frame then finds the references, prices and catalogue in place.
        Engine::Step();
        return card;
    }

    Ref<GunInterface>     Card(int n) const { return card->Card(n); }
    const GunDescription& Desc(int n) const { return *Card(n)->DescComponent; }
    // Hands the card straight to Click and does not press its Button, so a tap made this way says
    // nothing about whether the button would take input.
    void                  Tap(int n) const { card->Click(Card(n)); }
    bool                  BuyShown() const { return Shown(card->previewPurchase); }

    // --- The slot shop: thirteen cards 200 px apart in a row inside the scroll view, on a
    // canvas; the gun panel of a main-menu manager is open.

    Ref<ShopManager> MakeSlotShop(bool withWalkThrough = false) {
        // With withWalkThrough the tutorial manager is added to the same object, directly after
        // the shop manager. Its references are filled in near the end by BuildWalkThrough, still
        // ahead of the engine step.
        menu                   = Make("SlotMenu");
        Ref<Canvas>     canvas = menu->AddComponent<Canvas>();
        Ref<GameObject> view   = Make("ScrollView", menu);
        MakeMenuManager();
        slots = menu->AddComponent<ShopManager>();
        if (withWalkThrough) walk = menu->AddComponent<MenuTutorialManager>();
        slots->scrollView = view->AddComponent<RectTransform>();
        // As wide as the 1280 px screen chosen in SetUp, so a little over six of the 200 px card
        // steps fit in view at once.
        Place(slots->scrollView, {0, 200}, {1280, 300});
        Ref<GameObject> row   = Make("Content", view);
        slots->contentWeapons = row->AddComponent<RectTransform>();
        // 13 cards x 200 px = 2600 px. The last card starts at 2400 and, being 180 wide, ends at
        // 2580.
        Place(slots->contentWeapons, {0, 0}, {2600, 300});
        for (int i = 0; i < 13; ++i) {
            Ref<GameObject> c = Make("Slot " + std::to_string(i), row);
            Place(c->AddComponent<RectTransform>(), {200.0f * static_cast<float>(i), 0},
                  {180, 300});
            // The order of the children is fixed: Name 0, Frame 1, Picture 2, Badges 3. Below
            // Badges come Equipped 0, Owned 1 and PriceTag 2. A child inserted ahead of these
            // would make Badges and PriceLabel read the wrong object.
            Make("Name", c);
            Make("Frame", c);
            Make<Image>("Picture", c)->sprite = Sprite("Guns/" + std::to_string(i));
            Ref<GameObject> badges            = Make("Badges", c);
            Make("Equipped", badges);
            Make("Owned", badges);
            // The inner call makes the price tag under the badges, and the outer one puts the
            // label's text under that tag.
            Make<Text>("Label", Make("PriceTag", badges));
            slots->weaponsList.push_back(c);
            // Slots 0 to 10 cost 50 to 150 in steps of 10, so slot 3 costs 80. Slot 11 costs 10
            // and slot 12 is free.
            slots->weaponPrice.push_back(i < 11 ? 50 + 10 * i : i == 11 ? 10 : 0);
        }
        slots->armor1Price          = 70;
        slots->armor2Price          = 90;
        slots->nextBtnGun           = Make("Next", menu);
        slots->prevBtnGun           = Make("Prev", menu);
        slots->ConfirmPurchasePopup = Make("Confirm", menu);
        slots->notEnoughMedalsPopup = Make("Short", menu);
        // Of the two popups just this one is closed by hand; the confirm popup enters the first
        // frame active.
        slots->notEnoughMedalsPopup->SetActive(false);
        slots->purchaseText  = Make<Text>("Question", menu);
        slots->toatlMedals   = Make<Text>("Medals", menu);
        slots->totalGrenades = Make<Text>("Grenades", menu);
        slots->armorUp1      = Make("Armor1", menu);
        slots->armorUp2      = Make("Armor2", menu);
        slots->armorUp3      = Make("Armor3", menu);
        // Loops over the addresses of the two fields, so that each assignment reaches the shop's
        // own member and both selectors get the same three images in the same order.
        for (Ref<GameObject>* selector : {&slots->selectPrimaryObj, &slots->selectSecObj}) {
            *selector = Make("Selector", menu);
            for (const char* part : {"Picture", "Back", "Label"}) Make<Image>(part, *selector);
        }
        if (walk) BuildWalkThrough();
        Engine::Step();
        gui->gunpannelGui->SetActive(true);  // the menu's start shows the main panel
        return slots;
    }

    // Anchors and pivot all sit at the lower left corner, so the position is that corner's offset
    // from the parent's corner and sizeDelta is the full size. Card 3, placed at x = 600 with
    // width 180, covers 600 to 780.
    static void Place(const Ref<RectTransform>& rt, Vector2 at, Vector2 size) {
        rt->anchorMin = rt->anchorMax = Vector2(0, 0);
        rt->pivot                     = Vector2(0, 0);
        rt->anchoredPosition          = at;
        rt->sizeDelta                 = size;
    }

    // The badges of every card: 'E' equipped, 'o' owned, '$' price tag, '?' anything else.
    std::string Badges() const {
        std::string s;
        for (const auto& c : slots->weaponsList) {
            Ref<GameObject> b = Child(c, 3);
            const bool      e = Shown(Child(b, 0)), o = Shown(Child(b, 1)), p = Shown(Child(b, 2));
            // A letter is given when exactly one badge shows. None at all, or two at once, gives
            // '?', so an overlap of badges cannot pass for a valid state. The result has one
            // character per slot, in slot order.
            s += e && !o && !p ? 'E' : o && !e && !p ? 'o' : p && !e && !o ? '$' : '?';
        }
        return s;
    }
    // Follows badges, price tag and label by index and reads the text even when the tag is hidden.
    // The slot has to be a valid index of weaponsList.
    std::string PriceLabel(int slot) const {
        return Child(Child(Child(slots->weaponsList[static_cast<size_t>(slot)], 3), 2), 0)
            ->GetComponent<Text>()
            ->text;
    }

    // --- The walk-through's items: the menu's four, and the shop's thirteen ('.' fillers).

    void BuildWalkThrough() {
        // The one-letter names make Order return a readable string. Before anything moves it gives
        // "FTSM" for the menu items and "FgpmPS......f" for the shop items.
        menuItems = Make("MenuItems", menu);
        shopItems = Make("ShopItems", menu);
        auto item = [](const Ref<GameObject>& parent, const char* name) {
            return Make(name, parent)->transform();
        };
        walk->fade           = item(menuItems, "F");
        walk->tutorial       = item(menuItems, "T");
        walk->shop           = item(menuItems, "S");
        walk->selectMap      = item(menuItems, "M");
        walk->fade1          = item(shopItems, "F");
        walk->grenade        = item(shopItems, "g");
        walk->pistol         = item(shopItems, "p");
        walk->mp5            = item(shopItems, "m");
        walk->primaryTrans   = item(shopItems, "P");
        walk->secondaryTrans = item(shopItems, "S");
        // The six fillers put fade2 at index 12, the last of the thirteen, so a move past
        // neighbours shows up in Order.
        for (int i = 0; i < 6; ++i) item(shopItems, ".");
        walk->fade2          = item(shopItems, "f");
        // A second object called "Next" under the menu, separate from slots->nextBtnGun, so a
        // lookup by name could not tell them apart.
        walk->nextTrans      = item(menu, "Next");
        walk->primaryImage   = Make<Image>("PrimaryImage", menu);
        walk->secondaryImage = Make<Image>("SecondaryImage", menu);
        // This switches off the component and leaves its object active, so Shown would still
        // report it as shown. A test has to look at the enabled state instead.
        walk->primaryImage->SetEnabled(false);
        walk->secondaryImage->SetEnabled(false);
        walk->backButton = Make("Back", menu);
        walk->backButton->AddComponent<Animator>()->SetRuntimeAnimatorController("MenuHighlight");
    }

    // The children's names in drawing order.
    static std::string Order(const Ref<GameObject>& parent) {
        std::string s;
        for (int i = 0; i < parent->transform()->childCount(); ++i) s += Child(parent, i)->name;
        return s;
    }

    TempResources              files_{GAME_RESOURCES_DIR, {"Scenes"}};
    Ref<GameStatisticsManager> stats;
    // Set by whichever shop builder runs. The card and tutorial members come from MakeCardShop and
    // the slot shop and gui from MakeSlotShop, while walk is filled just when the walk-through is
    // asked for.
    Ref<GameObject>            menu;
    Ref<ClickCheck>            card;
    Ref<Tutorial>              tutorial;
    Ref<ShopManager>           slots;
    Ref<MenuTutorialManager>   walk;
    Ref<GUIManager>            gui;
    Ref<GameObject>            menuItems, shopItems;
};
