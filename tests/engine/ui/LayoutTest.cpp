// Rectangles from anchors, offsets and the canvas scaler; layout groups; scroll positions.

#include "UIFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"

namespace {

using LayoutTest = UITest;

// The expected rectangles are in screen pixels from the lower-left corner. The canvas has no
// scaler, so on the fixture's 1280 x 720 screen one canvas unit is one pixel.
TEST_F(LayoutTest, AnElementsScreenRectangleFollowsItsAnchorsPivotAndOffsets) {
    struct Case {
        const char* name;
        Vector2     anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect        screen;
    };
    // An anchor span sets the base size and sizeDelta is added to it. Stretched: 1280 - 20 = 1260
    // wide and 720 - 40 = 680 high, centred by the pivot, so the insets are 10 and 20.
    // Upper-right: the pivot sits at (1280 - 10, 720 - 10) = (1270, 710) and is the element's own
    // upper-right corner, so its lower-left one is (1270 - 60, 710 - 30) = (1210, 680).
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         Rect(590, 335, 100, 50)},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         Rect(10, 20, 1260, 680)},
        {"upper-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {60, 30},
         Rect(1210, 680, 60, 30)},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 40}, Rect(0, 5, 1280, 40)},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Ref<Canvas>        canvas = MakeCanvas("Canvas");
        // Make() anchors to the lower-left corner with a zero pivot, so all five layout fields are
        // overwritten below and nothing of its placement is left in the result.
        Ref<RectTransform> rt     = Make(canvas->gameObject(), "Panel", Rect())->rectTransform();
        rt->anchorMin             = c.anchorMin;
        rt->anchorMax             = c.anchorMax;
        rt->pivot                 = c.pivot;
        rt->anchoredPosition      = c.anchoredPosition;
        rt->sizeDelta             = c.sizeDelta;
        // No frame is stepped here, so the layout is brought up to date by hand before the
        // rectangle is read.
        Canvas::ForceUpdateCanvases();
        EXPECT_EQ(rt->WorldRect(), c.screen) << c.name;
    }
}

TEST_F(LayoutTest, OffsetsAndTransformMovesAreTakenIntoTheRectangle) {
    Ref<Canvas>        canvas = MakeCanvas("Canvas");
    Ref<RectTransform> rt =
        Make(canvas->gameObject(), "Panel", Rect(0, 0, 100, 100))->rectTransform();
    // Make() left anchorMin and the pivot at (0, 0), so from here the panel spans its whole
    // parent, and each offset is a distance from the parent's matching corner.
    rt->anchorMax = Vector2(1, 1);  // stretch
    rt->SetOffsetMin({10, 20});
    // The upper-right corner lands at (1280 - 30, 720 - 40) = (1250, 680). Less the lower-left
    // corner (10, 20), that leaves 1240 x 660.
    rt->SetOffsetMax({-30, -40});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(rt->WorldRect(), Rect(10, 20, 1240, 660));
    // The move has to end up in the anchored layout data. Were it kept in the transform alone, the
    // next layout pass would put the panel back at x = 10. Afterwards offsetMin has moved by the
    // same 5 units and the size is unchanged.
    rt->transform()->Translate(Vector3(5, 0, 0));  // as a drag scroller moves a panel
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(rt->WorldRect(), Rect(15, 20, 1240, 660));
    EXPECT_EQ(rt->offsetMin(), Vector2(15, 20));
}

TEST_F(LayoutTest, TheScalerFitsTheReferenceResolutionToTheScreen) {
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float                         match;
        float                         scale;  // 1280 x 720 against 1024 x 768
    };
    using M            = CanvasScaler::ScreenMatchMode;
    // The width ratio is 1280 / 1024 = 1.25 and the height ratio 720 / 768 = 0.9375. A match of 0
    // takes the width, 1 the height, and 0.5 their geometric mean, about 1.083. Expand takes the
    // smaller ratio and Shrink the larger.
    const Case cases[] = {
        {M::MatchWidthOrHeight, 0, 1.25f},
        {M::MatchWidthOrHeight, 1, 0.9375f},
        {M::MatchWidthOrHeight, 0.5f, std::sqrt(1.25f * 0.9375f)},
        {M::Expand, 0, 0.9375f},
        {M::Shrink, 0, 1.25f},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Ref<Canvas>       canvas    = MakeCanvas("Canvas");
        Ref<CanvasScaler> scaler    = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->uiScaleMode         = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1024, 768};
        scaler->screenMatchMode     = c.mode;
        scaler->matchWidthOrHeight  = c.match;
        Engine::Step();
        EXPECT_NEAR(canvas->scaleFactor, c.scale, 1e-5) << c.match;
        Ref<RectTransform> root = canvas->GetComponent<RectTransform>();
        // The root rectangle is in canvas units, so it shrinks as the scale grows: 1280 / 1.25 =
        // 1024 units, or 1280 / 0.9375, about 1365. Multiplied back, it must cover the screen's
        // width in every mode.
        EXPECT_NEAR(root->rect().width * c.scale, 1280, 1e-3) << c.match;
    }
}

// Scene data reaches the padding also while the group has not woken (its object inactive at
// load); a later change by code stays.
TEST_F(LayoutTest, ScenePaddingIsReadableBeforeTheGroupWakes) {
    Ref<GameObject> hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    Ref<HorizontalLayoutGroup> row = hidden->AddComponent<HorizontalLayoutGroup>();
    // The field is reached through the type registry, by name, and written as a raw Vector4, whose
    // first component is the left padding and whose last is the bottom one.
    const FieldInfo*           f   = row->Type().FindField("padding");
    ASSERT_TRUE(f);
    *static_cast<Vector4*>(f->address(*row)) = Vector4(20, 4, 6, 8);  // as the loader sets it
    EXPECT_EQ(row->Padding().left, 20);
    EXPECT_EQ(row->Padding().bottom, 8);
    // The Padding() calls above have already taken the scene's values. If waking took them again,
    // this 3 would turn back into 20.
    row->padding.left = 3;
    hidden->SetActive(true);  // waking takes nothing already taken
    EXPECT_EQ(row->Padding().left, 3);
}

// Children are laid out from the top of their group, while rectangles count y from the bottom, so
// the expected y values are measured down from the group's upper edge.
TEST_F(LayoutTest, LayoutGroupsPlaceTheirActiveChildren) {
    Ref<Canvas>                canvas = MakeCanvas("Canvas");
    Ref<HorizontalLayoutGroup> row =
        Make<HorizontalLayoutGroup>(canvas->gameObject(), "Row", Rect(0, 0, 1000, 100));
    row->spacing      = 10;
    row->padding.left = 5;
    Ref<GridLayoutGroup> grid =
        Make<GridLayoutGroup>(canvas->gameObject(), "Grid", Rect(0, 200, 300, 300));
    grid->cellSize        = {50, 40};
    grid->spacing         = {2, 3};
    grid->constraint      = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<Ref<RectTransform>> cells, seats;
    // The widths differ (100, 110, 120), so the position of the last cell shows whether the width
    // of the inactive middle one was counted.
    for (int i = 0; i < 3; ++i)
        cells.push_back(
            Make(row->gameObject(), "Cell", Rect(0, 0, 100 + 10 * i, 80))->rectTransform());
    for (int i = 0; i < 5; ++i)
        seats.push_back(Make(grid->gameObject(), "Seat", Rect(0, 0, 9, 9))->rectTransform());
    // With the middle cell out, the last one starts at 5 + 100 + 10 = 115. The padding is counted
    // once and the spacing once, not once more for the cell that is skipped.
    cells[1]->gameObject()->SetActive(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(cells[0]->WorldRect(), Rect(5, 20, 100, 80));    // top-aligned in the row
    EXPECT_EQ(cells[2]->WorldRect(), Rect(115, 20, 120, 80));  // the inactive cell takes no room
    // Seat 4 in three columns is row 1, column 1. Its x is 50 + 2 = 52. The grid's top is at 200 +
    // 300 = 500, and one row step is 40 + 3 = 43, so y is 500 - 40 - 43 = 417. The size comes from
    // cellSize, not from the seat's own 9 x 9.
    EXPECT_EQ(seats[4]->WorldRect(), Rect(52, 200 + 300 - 40 - 43, 50, 40));  // row 1, column 1
    EXPECT_EQ(grid->GridSize(5), Vector2(3, 2));
}

TEST_F(LayoutTest, AScrollViewsNormalizedPositionMovesItsContentWithinTheViewport) {
    Ref<Canvas>     canvas = MakeCanvas("Canvas");
    Ref<ScrollRect> scroll =
        Make<ScrollRect>(canvas->gameObject(), "Chapters", Rect(0, 0, 400, 100));
    scroll->content = Make(scroll->gameObject(), "Content", Rect(0, 0, 1000, 100))->rectTransform();
    std::vector<Vector2> moved;
    scroll->onValueChanged.AddListener([&](Vector2 p) { moved.push_back(p); });
    Engine::Step();
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    // The content is 1000 wide in a 400 wide viewport, so 600 units can scroll. Half of that moves
    // the content 300 to the left.
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.x, -300);
    scroll->SetHorizontalNormalizedPosition(4);  // clamped
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
    Engine::Step();
    // Two positions were set since the last step, yet the listener hears of them once.
    EXPECT_EQ(moved.size(), 1u);  // reported once, after the frame's layout
    EventSystem::PointerDown(0, {300, 50});
    EventSystem::PointerMove(0, {350, 50});  // a drag to the right shows the start again
    EventSystem::PointerUp(0);
    // The clamped position left the content at -600, and the whole 50-pixel drag is added to that;
    // the distance up to the drag threshold is not lost.
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.x, -550);
}

}  // namespace
