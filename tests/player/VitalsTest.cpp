// The player's vitals: damage through armor, the health text, the low-health signals, the armor
// buttons and equipping, the records read at the start, the recovery kit and the death.

#include <cmath>

#include "core/MissionDetails.h"
#include "core/WeaponProperties.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/ui/Text.h"
#include "player/CameraKick.h"
#include "player/HealthText.h"
#include "services/AdButtonScheduling.h"
#include "tests/player/PlayerFixture.h"

namespace {

// Each row starts with Restart and Build and then sets health, armor and preference by hand, so no
// row inherits the armor or the static mission flag of the row before it.
TEST_F(PlayerTest, DamageGoesThroughArmorFirst) {
    struct Case {
        const char* name;
        int         worn;   // isArmor
        float       armor;  // ArmorProgress
        float       damage;
        float       health;  // left
        float       armorLeft;
        int         wornAfter;
        int         storedArmor;  // preference "Armor" after the hit
    };
    // With 60 points, a hit of 100 empties the armor and the other 40 hurt: 100 - 40 = 60 health.
    // With half a point, the armor is gone before the hit counts, so the full 30 lands and 70 is
    // left. The stored preference tells the two apart: the emptying hit leaves it at 1, while the
    // early drop clears it to 0.
    const Case cases[] = {
        {"the hit fits in the armor", 1, 60, 40, 100, 20, 1, 1},
        {"100 against 60 points: the excess hurts", 1, 60, 100, 60, 0, 0, 1},
        {"half a point left: the armor drops first", 1, 0.5f, 30, 70, 0, 0, 0},
        {"no armor", 0, 0, 30, 70, 0, 0, 0},
        {"exactly 1 health left lives", 0, 0, 99, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build();
        player->hitPoints = player->maximumHitPoints = 100;
        player->isArmor                              = c.worn;
        player->ArmorProgress                        = c.armor;
        // The preference starts equal to the worn flag, so a 0 after a row that began at 1 can
        // only come from the hit.
        PlayerPrefs::SetInt("Armor", c.worn);
        player->ApplyDamage(c.damage, false);
        EXPECT_FLOAT_EQ(player->hitPoints, c.health);
        EXPECT_FLOAT_EQ(player->ArmorProgress, c.armorLeft);
        EXPECT_EQ(player->isArmor, c.wornAfter);
        // The default of -1 separates a missing preference from a stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt("Armor", -1), c.storedArmor);
        EXPECT_FALSE(GUIManagerInGame::missionfailed);
    }
}

TEST_F(PlayerTest, TheHealthTextRoundsAndColours) {
    struct Case {
        float       health;
        float       shown;
        const char* colour;
    };
    // Halves go to the even neighbour: 2.5 shows 2, 3.5 shows 4 and 40.5 shows 40. The colour goes
    // by the unrounded health, so 40 is yellow while 40.5, which also shows 40, keeps the text's
    // own colour. Red ends at 25, inclusive.
    const Case cases[] = {{25, 25, "red"},    {26, 26, "yellow"}, {40, 40, "yellow"},
                          {40.5f, 40, "own"}, {2.5f, 2, "red"},   {3.5f, 4, "red"}};
    Build();
    // The health display holds two of these texts, and both must agree with the two static health
    // values checked below.
    auto texts = player->healthGuiObjInstance->GetComponentsInChildren<HealthText>();
    ASSERT_EQ(texts.size(), 2u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        // Health goes back to 100 for each row and is brought down through ApplyDamage, so the
        // value travels the same path as a real hit. The Step then gives the texts a frame to take
        // it up.
        player->hitPoints = 100;
        player->ApplyDamage(100 - c.health, false);
        Engine::Step();
        EXPECT_FLOAT_EQ(texts[0]->healthGui, c.shown);
        EXPECT_FLOAT_EQ(texts[1]->healthGui, c.shown);
        EXPECT_FLOAT_EQ(GUIManagerInGame::health, c.shown);
        EXPECT_FLOAT_EQ(GUI_Controller::health, c.shown);
        // The colour is checked on the first text and without alpha; "own" stands for whatever
        // textColor that text carries.
        const Color got    = texts[0]->GetComponent<Text>()->color;
        const Color wanted = std::string(c.colour) == "red" ? Color(1, 0, 0, 1)
                             : std::string(c.colour) == "yellow"
                                 ? Color(1, 0.92156863f, 0.015686275f, 1)
                                 : texts[0]->textColor;
        EXPECT_FLOAT_EQ(got.r, wanted.r);
        EXPECT_FLOAT_EQ(got.g, wanted.g);
        EXPECT_FLOAT_EQ(got.b, wanted.b);
    }
}

// With 60 of 150 health any hit pulses the bar; the offer's low-health mark follows the health
// the hit leaves (below 0.33 x 150 = 49.5).
TEST_F(PlayerTest, LowHealthPulsesTheBarAndMarksTheOffer) {
    struct Case {
        float before, damage;
        bool  pulse, lowMark;
    };
    // The pulse looks at the health before the hit and the mark at the health after it. So 100 -
    // 60 = 40 marks without a pulse, while 60 - 5 = 55 pulses without a mark. The last row starts
    // at 1 and expects neither, although the result lies under 49.5. It is also the one row that
    // takes more than the health left, and it comes last because the rows share one build.
    const Case cases[] = {{60, 5, true, false},  {60, 11, true, true},  {100, 60, false, true},
                          {80, 5, false, false}, {1.5f, 1, true, true}, {1, 5, false, false}};
    Build();
    auto offers = GameObject::Create("Offers")->AddComponent<AdButtonScheduling>();
    // The true argument lets the search find the animator even while its object is inactive.
    auto bar    = screens->healthCounter->GetComponentInChildren<Animator>(true);
    ASSERT_TRUE(bar);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        player->maximumHitPoints = 150;
        player->hitPoints        = c.before;
        bar->SetEnabled(!c.pulse);  // the pulse switches it the other way
        // The mark starts at the opposite value, so a row passes only if the hit really writes it,
        // in either direction.
        offers->healthLow = !c.lowMark;
        player->ApplyDamage(c.damage, false);
        EXPECT_EQ(bar->enabled(), c.pulse);
        EXPECT_EQ(offers->healthLow, c.lowMark);
    }
}

TEST_F(PlayerTest, TheArmorButtonsFollowStockWearAndCash) {
    struct Case {
        const char* name;
        int         owned;
        float       worn;  // ArmorProgress
        int         cash;
        bool        equip, ad, count, price, glow;
        // A null here means that the row does not check the count's text.
        const char* countText;
    };
    // The armor of level 1 costs 150.
    const Case cases[] = {
        {"in stock, worn", 2, 50, 0, true, false, true, false, true, "2"},
        {"in stock, not worn", 2, 0, 0, true, false, true, false, false, "2"},
        {"worn, none in stock", 0, 50, 0, true, false, true, false, true, "0"},
        {"cash for one", 0, 0, 150, true, false, false, true, false, nullptr},
        {"neither: the rest unchanged", 0, 0, 149, false, true, true, true, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build();
        PlayerPrefs::SetInt("HasArmor", c.owned);  // after the statistics' first-run seeding
        // The stock is written first so that this call works with the row's number instead of the
        // one seeded at the start.
        player->UpdateArmor();
        stats->totalCash = c.cash;
        auto priceTag    = player->ArmorMedalsPrice;
        ASSERT_TRUE(priceTag) << "the canvas carries the price tag";
        // "neither" leaves the count, price tag and glow as they were: start them shown.
        player->ArmorAmount->gameObject()->SetActive(true);
        priceTag->SetActive(true);
        // The glow starts off, so the two rows with worn armor must switch it on themselves.
        screens->armorGlow->SetActive(false);
        player->ArmorProgress = c.worn;
        player->UpdateArmorPricing();
        EXPECT_EQ(screens->armorHUDEquipButton->activeSelf(), c.equip);
        EXPECT_EQ(screens->armorHUDAdButton->activeSelf(), c.ad);
        EXPECT_EQ(player->ArmorAmount->gameObject()->activeSelf(), c.count);
        EXPECT_EQ(priceTag->activeSelf(), c.price);
        EXPECT_EQ(screens->armorGlow->activeSelf(), c.glow);
        if (c.countText) {
            EXPECT_EQ(player->ArmorAmount->text, c.countText);
        }
        // In the "neither" row the price tag is visible only because the setup above showed it, so
        // its text is checked just where buying is on offer.
        if (c.price && c.equip) {
            EXPECT_EQ(priceTag->GetComponentInChildren<Text>(true)->text, "150");
        }
    }
}

TEST_F(PlayerTest, EquippingTakesStockThenCash) {
    struct Case {
        const char* name;
        int         owned, cash;
        float       worn;
        // This says whether armor is on afterwards, not whether the call put it on: the full row
        // has it on from the start.
        bool        equipped;
        int         ownedAfter, cashAfter;
    };
    // Stock goes before cash, and a price of 150 can be met exactly. In the full row neither the
    // one in stock nor the 500 cash may be touched.
    const Case cases[] = {
        {"from stock", 1, 0, 0, true, 0, 0},
        {"exactly the price in cash", 0, 150, 0, true, 0, 0},
        {"a cash short", 0, 149, 0, false, 0, 149},
        {"armor already full", 1, 500, 200, true, 1, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build();
        PlayerPrefs::SetInt("HasArmor", c.owned);
        stats->totalCash      = c.cash;
        player->ArmorProgress = c.worn;
        player->isArmor       = c.worn > 0;
        player->EquipArmor();
        EXPECT_EQ(player->isArmor, c.equipped ? 1 : 0);
        EXPECT_FLOAT_EQ(player->ArmorProgress, c.equipped ? player->ArmorHitPoints : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("HasArmor", -1), c.ownedAfter);
        EXPECT_EQ(stats->totalCash, c.cashAfter);
        // The preference is expected to turn 1 only when this call equips something. In the full
        // row it was not written beforehand, so it must still read as 0.
        EXPECT_EQ(PlayerPrefs::GetInt("Armor", 0), c.equipped && c.worn == 0 ? 1 : 0);
    }
}

// The armor level picks the record; a level beyond the table gets its best one. The mission's
// record gives the health; training always 150, a mission without a record the default.
TEST_F(PlayerTest, TheStartReadsTheArmorLevelAndTheMissionsHealth) {
    auto& armor = WeaponProperties::GetInstance();
    struct Case {
        const char* name;
        int         level;
        float       armorPoints;
    };
    // The expected points come from the armor table itself, so changed armor values do not break
    // the test. Level 9 must match the record of level 4.
    const Case cases[] = {{"level 1", 1, armor.GetArmorProperties(1)->Health},
                          {"level 4", 4, armor.GetArmorProperties(4)->Health},
                          {"level 9, beyond the table", 9, armor.GetArmorProperties(4)->Health}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The level has to be stored between Restart and Build, because the player reads it while
        // starting.
        PlayerPrefs::SetInt("ArmorLevel", c.level);
        Build();
        EXPECT_FLOAT_EQ(player->ArmorHitPoints, c.armorPoints);
        ASSERT_TRUE(player->armorObject);
    }

    const auto& missions = MissionDetails::GetInstance();
    const float health   = static_cast<float>(missions.MissionAt(0)->playerHealth);
    struct HealthCase {
        Mission mission;
        float   hitPoints, maximum;
    };
    // The first row takes its expected health from record 0, which belongs to that mission.
    // Without a record the player starts at 100 of a maximum of 200, so the two defaults differ.
    const HealthCase healthCases[] = {{Mission::k_JungleDay_Easy, health, health},
                                      {Mission::k_Tutorial, 150, 150},
                                      {static_cast<Mission>(99) /* no record */, 100, 200}};
    for (const auto& c : healthCases) {
        SCOPED_TRACE(static_cast<int>(c.mission));
        Restart();
        Build({.mission = c.mission});
        EXPECT_FLOAT_EQ(player->hitPoints, c.hitPoints);
        EXPECT_FLOAT_EQ(player->maximumHitPoints, c.maximum);
    }
}

TEST_F(PlayerTest, TheRecoveryKitHealsAndChargesOnlyTheLiving) {
    Build();
    stats->totalMedals       = 50;
    // A maximum of 500 leaves room for the whole heal: 40 + 300 = 340.
    player->maximumHitPoints = 500;
    player->hitPoints        = 40;
    screens->InjectionWithMedals();
    EXPECT_FLOAT_EQ(player->hitPoints, 340);
    EXPECT_EQ(stats->totalMedals, 50 - screens->injectionPrice);

    // The hit is far beyond the 340 left, and 1.2 game seconds carry the test past the failure
    // that follows a death by one second.
    player->ApplyDamage(1000, false);
    RunGameTime(1.2f);
    ASSERT_LT(player->hitPoints, 1);
    const int medals = stats->totalMedals;
    screens->InjectionWithMedals();
    EXPECT_EQ(stats->totalMedals, medals) << "a dead player is not charged";
    EXPECT_LT(player->hitPoints, 1);
}

// The clock drops to 0.1 and climbs back by 3 x the scaled frame time per frame until it
// reaches 0.95, then snaps to 1; the screen fails one game second after the death.
TEST_F(PlayerTest, DeathSlowsTheClockAndFailsTheMissionOnce) {
    struct Case {
        float fps;
        // Each frame multiplies the clock by 1 + 3 / fps. At 30 that is 1.1, and 0.1 x 1.1^24 is
        // the first value above 0.95; at 60 it is 1.05, which takes 47 frames.
        int   framesToRecover;
    };
    for (const Case c : {Case{30, 24}, Case{60, 47}}) {
        SCOPED_TRACE(c.fps);
        Restart();
        Engine::SetFrameTime(1 / c.fps);
        Build();
        Settle();
        player->ApplyDamage(player->hitPoints + 5, false);
        EXPECT_TRUE(GUIManagerInGame::missionfailed);
        EXPECT_TRUE(GUI_Controller::missionfailed);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
        // This is scaled game time, so the slow clock stretches the second until the failure
        // screen in real time.
        const float died = Time::time();
        auto        main = Camera::main();
        EXPECT_TRUE(main->GetComponent<CameraKick>()->dead);
        EXPECT_TRUE(main->GetComponent<GrayscaleEffect>()->enabled());
        EXPECT_TRUE(main->GetComponent<MotionBlurEffect>()->enabled());

        int frames = 0;
        // The limit of 200 frames turns a clock that stays slow into a failed count instead of an
        // endless loop.
        while (Time::timeScale() < 0.95f && frames < 200) {
            Engine::Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToRecover);
        Engine::Step();
        EXPECT_EQ(Time::timeScale(), 1);

        while (Time::time() < died + 0.95f) Engine::Step();
        // The two checks bracket the delay: still in play 0.95 s after the death, failed by 1.05
        // s.
        EXPECT_EQ(screens->stateGame, GUIManagerInGame::GamePlayState::GAME);
        while (Time::time() < died + 1.05f) Engine::Step();
        EXPECT_EQ(screens->stateGame, GUIManagerInGame::GamePlayState::FAILED);

        // Later hits and messages change nothing: no second death.
        const float health = player->hitPoints;
        player->ApplyDamage(50, false);
        // The message reaches the death without a hit, so both ways in have to notice that the
        // player is already dead. A second death would drop the clock to 0.1 again.
        playerObj->SendMessage("Die");
        Engine::Step();
        EXPECT_FLOAT_EQ(player->hitPoints, health);
        EXPECT_EQ(Time::timeScale(), 1);
        // The frame time belongs to the whole engine, so 60 frames per second is put back for
        // whatever runs next.
        Engine::SetFrameTime(1.0f / 60);
    }
}

TEST_F(PlayerTest, DamageOffLeavesThePlayerWhole) {
    Build();
    // The switch is set after Build, so it has to be read when the hit lands and not just at the
    // start.
    PlayerPrefs::SetInt("playerDamage", 0);
    const float before = player->hitPoints;
    player->ApplyDamage(before + 100, false);
    EXPECT_FLOAT_EQ(player->hitPoints, before);
    EXPECT_FALSE(GUIManagerInGame::missionfailed);
}

}  // namespace
