// Widgets that keep, hide or animate their object: one-mission objects and texts, timed hiding,
// the bouncing arrow and the blinking frame.

#include "core/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/base/Time.h"
#include "engine/ui/Text.h"
#include "hud/VisibilityWidgets.h"
#include "tests/hud/WidgetFixture.h"

namespace {

using Mission = GameState::AllMissions;

// Tests widgets that switch themselves or their object on and off, each on a small object that
// gets its fields while inactive. What matters is timing: checks stand just before and just after
// the moment a widget should act, with RunFor() turning seconds into frames of 1/60 s. SetUp fixes
// the current mission that the mission widgets compare with, and TearDown restores the frame time
// that the arrow test changes.
class VisibilityTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        GameState::GetInstance().currentMission = Mission::k_JungleDay_Easy;
    }
    void TearDown() override {
        // RunFor() assumes 60 frames a second. If the arrow test's 0.25 s stayed in force, a
        // RunFor(1) in a later test would cover 15 s.
        Engine::SetFrameTime(1.0f / 60.0f);
        WidgetTest::TearDown();
    }
};

// The field is matched against the name of the current mission exactly, so a difference in case
// alone is enough to hide the object.
TEST_F(VisibilityTest, AMissionObjectStaysOnlyInItsMission) {
    struct Case {
        const char* missionName;
        bool        stays;
    } cases[] = {{"k_JungleDay_Easy", true},
                 {"k_JungleNight_Getaway", false},
                 {"", false},
                 {"k_jungleday_easy", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missionName);
        Ref<GameObject> go                                         = Inactive("Sign");
        go->AddComponent<EnableForSpecificMissions>()->missionName = c.missionName;
        go->SetActive(true);
        EXPECT_EQ(go->activeSelf(), c.stays);
        go->SetActive(true);  // every enabling checks again
        EXPECT_EQ(go->activeSelf(), c.stays);
    }
}

TEST_F(VisibilityTest, AMissionTextShowsOnlyInItsMissionAfterTheDelay) {
    struct Case {
        const char* missionName;
        bool        shown;
    } cases[] = {{"k_JungleDay_Easy", true}, {"k_TunnelBombs", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missionName);
        Ref<GameObject> go   = Inactive("Hint");
        Ref<Text>       text = go->AddComponent<Text>();
        go->AddComponent<EnableForSpecificMissionsTextOnly>()->missionName = c.missionName;
        go->SetActive(true);
        // 1.9 s is 114 frames, and the 0.2 s below adds 12, so the check has to fall between 1.9
        // and 2.1 s after enabling.
        RunFor(1.9f);
        EXPECT_TRUE(text->enabled()) << "visible until the check";
        RunFor(0.2f);
        EXPECT_EQ(text->enabled(), c.shown);
        // Only the text component is disabled; the object stays active, unlike with
        // EnableForSpecificMissions.
        EXPECT_TRUE(go->activeSelf());
    }
}

TEST_F(VisibilityTest, DestroyAfterHidesOnceAndOnlyAnActiveObject) {
    Ref<GameObject> shown = Inactive("Shown");
    shown->AddComponent<DestroyAfter>();
    shown->SetActive(true);
    Ref<GameObject> hidden                            = Inactive("Hidden");
    hidden->AddComponent<DestroyAfter>()->destroyTime = 1;
    hidden->SetActive(true);
    Engine::Step();  // both arm on their first frame
    hidden->SetActive(false);
    // The one-second timer runs out while the object is inactive. It is spent then, so enabling
    // the object later does not hide it.
    RunFor(1.1f);
    hidden->SetActive(true);
    RunFor(5);
    EXPECT_TRUE(hidden->activeSelf()) << "inactive when its time ran out, never armed again";
    EXPECT_FALSE(shown->activeSelf());
    // Despite the component's name the object is only deactivated, so references to it stay
    // usable.
    EXPECT_FALSE(shown->IsDestroyed());
}

// The delay is about 7 s. The first enabling would end at 7 s, but the object is disabled at 3 s
// and enabled anew at 6 s, so it must last past 12.9 s and be gone by 13.1 s.
TEST_F(VisibilityTest, DeActivateCountsFromEachEnabling) {
    Ref<GameObject> go = Inactive("Toast");
    go->AddComponent<DeActivate>();
    go->SetActive(true);
    RunFor(3);
    go->SetActive(false);
    RunFor(3);
    go->SetActive(true);
    RunFor(6.9f);
    EXPECT_TRUE(go->activeSelf()) << "the first timer was disarmed";
    RunFor(0.2f);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(VisibilityTest, TheDialogueHidesOnRequest) {
    Ref<GameObject> go = GameObject::Create("Dialogue");
    go->AddComponent<DialogueScript>();
    // The method is reached by its name as a string, so renaming it would break this call without
    // a compile error.
    go->SendMessage("HideMe");
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(VisibilityTest, TheArrowPingPongsAlongItsX) {
    // Long frames keep the run short, 100 frames for 25 s, and the times in the table are whole
    // multiples of 0.25 s.
    Engine::SetFrameTime(0.25f);
    Ref<GameObject> go = Inactive("Arrow");
    go->transform()->SetLocalPosition(Vector3(3, 4, 5));
    go->AddComponent<ArrowAnimator>();
    go->SetActive(true);
    struct Case {
        float time;  // s of game time
        // The offset grows by 2 units a second and turns back at 20. At 15 s the path is 30 long,
        // which folds to 40 - 30 = 10; at 25 s it is 50, one full round of 40 plus 10.
        float x;     // the offset from the start
    } cases[] = {{2.5f, 5}, {5, 10}, {10, 20}, {15, 10}, {20, 0}, {25, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        while (Time::time() < c.time - 1e-4f) Engine::Step();
        EXPECT_NEAR(go->transform()->localPosition().x, 3 + c.x, 1e-3f);
        EXPECT_EQ(go->transform()->localPosition().y, 4);
        EXPECT_EQ(go->transform()->localPosition().z, 5);
    }
}

TEST_F(VisibilityTest, TheSelectionFrameBlinksWheneverEnabled) {
    Ref<GameObject> go                  = Inactive("Selection");
    Ref<Animator>   animator            = go->AddComponent<Animator>();
    animator->runtimeAnimatorController = "SelectionImageBlink";
    go->AddComponent<SelectionImageBlink>();
    go->SetActive(true);
    Engine::Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("SelectionImageBlink"));

    Ref<GameObject> bare = Inactive("Bare");
    bare->AddComponent<SelectionImageBlink>();
    LogCapture log;
    // No frame runs before the check, so the missing animator has to be reported during the
    // enabling itself.
    bare->SetActive(true);
    EXPECT_TRUE(log.Contains("SelectionImageBlink on 'Bare': no animator"));
}

}  // namespace
