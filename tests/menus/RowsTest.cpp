// The mission rows built from the catalogue, their pictures and texts, the scroll of each chapter
// to its last reached row, and the older single list.

#include "engine/ui/LayoutGroup.h"
#include "menus/MissionScrollItem.h"
#include "menus/MissionScroller.h"
#include "tests/menus/MenuFixture.h"

namespace {

constexpr float kRowWidth = 260;  // the shipped row template
constexpr float kInset    = 20;   // left padding of the shipped row lists

TEST_F(MenuTest, RowsAreBuiltOncePerChapterFromTheCatalogue) {
    OpenMenu();
    const auto& catalogue = MissionDetails::GetInstance();
    ASSERT_EQ(rows->scrollItems.size(), 3u);
    // 23 + 13 + 4 = 40 missions, the same total the older single list is checked against further
    // down.
    const size_t counts[] = {23, 13, 4};
    for (size_t ch = 0; ch < 3; ++ch) {
        SCOPED_TRACE(ch);
        ASSERT_EQ(rows->scrollItems[ch].size(), counts[ch]);
        EXPECT_EQ(rows->ScrollContent[ch]->transform()->childCount(), static_cast<int>(counts[ch]));
        // The row number is also the index into the catalogue's chapter, so the loop checks the
        // order of the rows as well as their contents.
        for (size_t r = 0; r < counts[ch]; ++r) {
            const Ref<MissionScrollItem>& row     = rows->scrollItems[ch][r];
            const auto&                   mission = catalogue.chaptersList[ch][r];
            EXPECT_EQ(row->mission, mission);
            EXPECT_EQ(row->name(), GameState::NameOf(mission->enumValue));
            EXPECT_EQ(row->missionTitle->text, mission->title);
            EXPECT_EQ(row->missionDescription->text, mission->Translate(mission->description));
            EXPECT_EQ(row->missionImage->sprite.name,
                      "Menu/Map" + std::to_string(mission->SpriteNo));
            // The level list must point at the bars of these very rows, under the same chapter and
            // row index.
            EXPECT_EQ(levels->progressBar[ch][r], row->progressBar);
        }
        // A tenth of anchor width per row: 2.3, 1.3 and 0.4 for the three chapters. The scroll
        // test uses 2.3 and 0.4 again.
        EXPECT_FLOAT_EQ(rows->contentRect[ch]->anchorMax.x, 0.1f * static_cast<float>(counts[ch]));
    }
    EXPECT_EQ(rows->ch1.size(), 23u);
    EXPECT_EQ(rows->ch3.size(), 4u);
    // Only the selected chapter's list shows, and the first frame ends on the mission canvas.
    EXPECT_TRUE(rows->scrollTransform[0]->gameObject()->activeSelf());
    EXPECT_FALSE(rows->scrollTransform[1]->gameObject()->activeSelf());
    EXPECT_TRUE(levels->chapterSelected);
    EXPECT_EQ(levels->titleText->text, "SELECT MISSION");
}

TEST_F(MenuTest, EachChapterScrollsToItsLastReachedRow) {
    struct Case {
        const char* name;
        int         missionsCompleted;  // -1: absent
        int         keysInChapterTwo;
        int         index0, index1;  // expected rows
    };
    // An absent key and a stored zero differ: the first gives row 1, the second row 0. Beyond the
    // end the index stops at the last row, so 40 completed missions give 22 in a chapter of 23
    // rows, and 13 keys in chapter two give 12.
    const Case cases[] = {
        {"fresh install: row 1", -1, 0, 1, 0},  {"none completed", 0, 0, 0, 0},
        {"past the chapter", 40, 0, 22, 0},     {"two of chapter two", 23, 2, 22, 2},
        {"all of chapter two", 23, 13, 22, 12},
    };
    // Row 1 is the resting place with a shift of just the 20 px inset. Row 22 gives 260 / 1.15 x
    // 21 + 20, about 4767.8, and row 0 gives about -206.1, which moves the list the other way.
    auto shift = [](int index) {
        return kRowWidth / 1.15f * static_cast<float>(index - 1) + kInset;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Preferences are written before OpenMenu because the rows and their scroll positions are
        // worked out while the menu opens. A negative count writes nothing, so the key stays
        // absent.
        if (c.missionsCompleted >= 0) PlayerPrefs::SetInt("MissionsCompleted", c.missionsCompleted);
        // Chapter one takes the first 23 numbers, so chapter two's keys start at 24; two keys
        // means 24 and 25.
        for (int i = 0; i < c.keysInChapterTwo; ++i)
            PlayerPrefs::SetInt("MissionUnlockedNumber" + std::to_string(24 + i), 1);
        OpenMenu();
        EXPECT_EQ(rows->GetLevelForChapter(0), c.index0);
        EXPECT_EQ(rows->GetLevelForChapter(1), c.index1);
        EXPECT_NEAR(rows->contentRect[0]->offsetMin().x, -shift(c.index0), 1e-3);
        // Both offsets move by the same shift, and the right one keeps its lead of 2.3, the
        // chapter's anchor width.
        EXPECT_NEAR(rows->contentRect[0]->offsetMax().x, 2.3f - shift(c.index0), 1e-3);
        EXPECT_NEAR(rows->contentRect[1]->offsetMin().x, -shift(c.index1), 1e-3);
        // The last chapter is never scrolled.
        EXPECT_NEAR(rows->contentRect[2]->offsetMin().x, 0, 1e-6);
        EXPECT_NEAR(rows->contentRect[2]->offsetMax().x, 0.4f, 1e-6);
    }
}

TEST_F(MenuTest, APictureIndexOutsideThePicturesLeavesTheImageEmpty) {
    // Changed before the menu opens, since the row takes its picture when it is built. Nine is the
    // first index past the end, and the neighbouring row shows that the others keep their
    // pictures.
    MissionDetails::GetInstance().missionsList[1]->SpriteNo = 9;  // the menu has pictures 0..8
    LogCapture log;
    OpenMenu();
    EXPECT_EQ(Row(0, 1)->missionImage->sprite.name, "");
    EXPECT_EQ(Row(0, 0)->missionImage->sprite.name, "Menu/Map1");
    EXPECT_TRUE(log.Contains("no mission picture 9 for k_JungleDay_Hostages"));
}

TEST_F(MenuTest, TheOlderListHoldsEveryMissionAndThreeSpacers) {
    OpenMenu();
    Ref<GameObject> holder  = GameObject::Create("OlderList");
    Ref<GameObject> content = GameObject::Create("Content");
    content->AddComponent<RectTransform>();
    Ref<HorizontalLayoutGroup> layout = content->AddComponent<HorizontalLayoutGroup>();
    layout->spacing                   = 10;
    layout->padding.left              = 20;
    // The original spacer stays outside the content, so the child count covers clones alone.
    Ref<GameObject> spacer            = GameObject::Create("Spacer");
    spacer->AddComponent<RectTransform>();
    Ref<MissionScroller> list = holder->AddComponent<MissionScroller>();
    list->ScrollContent       = content;
    list->contentRect         = content->GetComponent<RectTransform>();
    list->ScrollItem          = Prefabs::Load("MissionRow");
    list->ScrollItem2         = spacer;

    // One completed mission gives index 0 in this list, so loading it leaves the content
    // unshifted.
    PlayerPrefs::SetInt("MissionsCompleted", 1);
    list->LoadMissions();
    EXPECT_EQ(list->scrollItems.size(), 40u);
    // 40 rows and 3 spacers make 43 children. The spacers include the last child, index 42, and at
    // a tenth per child the 43 account for the 4.3 in the anchor check.
    EXPECT_EQ(content->transform()->childCount(), 43);
    EXPECT_EQ(content->transform()->GetChild(42)->gameObject()->name, "Spacer(Clone)");
    EXPECT_NEAR(list->contentRect->anchorMax.x, 0.5f + 4.3f, 1e-4);
    EXPECT_FLOAT_EQ(list->contentRect->offsetMin().x, -50 - 0);  // index 0: no shift

    const float before = list->contentRect->offsetMin().x;
    // 870 - 375 = 495 px to the left. The 10 and 20 are the spacing and left padding set on the
    // layout above, so changing either changes this figure.
    list->ScrollToIndex(3);  // (260 + 10 + 20) x 3 - 125 x 3
    EXPECT_NEAR(list->contentRect->offsetMin().x, before - 495, 1e-3);
    // The nearest indices on both sides of the valid range 0 to 39. Each must leave the content
    // where the last valid scroll put it.
    for (int outside : {-1, 40}) {
        list->ScrollToIndex(outside);
        EXPECT_NEAR(list->contentRect->offsetMin().x, before - 495, 1e-3) << outside;
    }
}

}  // namespace
