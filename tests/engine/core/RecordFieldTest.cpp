// Record fields: structs that describe their own fields, alone or in lists, set from documents,
// copied with their references pointed into the copy, kept (testing false) when their targets die,
// and shown by the console's text form.

#include "EngineFixture.h"
#include "engine/core/Fields.h"
#include "engine/core/Prefabs.h"
#include "engine/core/TypeRegistry.h"

namespace {

struct Slot {
    std::string      label;
    int              count = 0;
    Ref<GameObject>  marker;
    std::vector<int> steps;

    static void DescribeFields(RecordBuilder<Slot>& r) {
        r.Field("label", &Slot::label)
            .Field("count", &Slot::count)
            .Field("marker", &Slot::marker)
            .Field("steps", &Slot::steps);
    }
};

class Board : public Behaviour {
    COMPONENT(Board, Behaviour)
  public:
    Slot              main;
    std::vector<Slot> slots;
};

REGISTER_COMPONENT(Board) {
    type.Field("main", &Board::main).Field("slots", &Board::slots);
}

class RecordFieldTest : public EngineTest {
  protected:
    TempResources files_;
};

TEST_F(RecordFieldTest, DocumentsSetRecordsAndListsOfThem) {
    files_.Write("Scenes/Board", R"({"objects": [
        {"id": 1, "name": "Board", "components": [{"type": "Board", "fields": {
            "main": {"label": "first", "count": 3, "steps": [1, 2]},
            "slots": [{"label": "a", "marker": {"ref": 2}}, {"count": 7, "bogus": 1},
                      {"label": 5}]}}],
         "children": [{"id": 2, "name": "Marker"}]}]})");
    LogCapture log;
    ASSERT_TRUE(Engine::Boot("Board"));
    auto board = GameObject::Find("Board")->GetComponent<Board>();
    EXPECT_EQ(board->main.label, "first");
    EXPECT_EQ(board->main.count, 3);
    EXPECT_EQ(board->main.steps, (std::vector<int>{1, 2}));
    ASSERT_EQ(board->slots.size(), 3u);
    EXPECT_EQ(board->slots[0].marker, GameObject::Find("Board/Marker"));
    EXPECT_EQ(board->slots[1].count, 7);
    EXPECT_EQ(board->slots[2].label, "");  // a number for a text is refused, the rest loads
    EXPECT_TRUE(log.Contains("'bogus'"));
    EXPECT_TRUE(log.Contains("'label'"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(RecordFieldTest, ACopyPointsItsRecordsAtItsOwnObjects) {
    auto original = GameObject::Create("Board");
    auto marker   = GameObject::Create("Marker");
    marker->transform()->SetParent(original->transform());
    auto outside       = GameObject::Create("Outside");
    auto board         = original->AddComponent<Board>();
    board->main.marker = marker;
    board->slots       = {Slot{"in", 1, marker, {}}, Slot{"out", 2, outside, {}}};

    auto copy  = Instantiate(original);
    auto mine  = copy->GetComponent<Board>();
    auto inner = copy->transform()->Find("Marker")->gameObject();
    EXPECT_EQ(mine->main.marker, inner);
    EXPECT_EQ(mine->slots[0].marker, inner);
    EXPECT_EQ(mine->slots[1].marker, outside);  // outside the copied tree: kept
    EXPECT_EQ(mine->slots[1].label, "out");
}

TEST_F(RecordFieldTest, TheTextFormNamesEveryMember) {
    auto board        = GameObject::Create("Board")->AddComponent<Board>();
    board->main       = Slot{"x", 2, nullptr, {4}};
    const TypeInfo& t = board->Type();
    const auto*     f = t.FindField("main");
    ASSERT_TRUE(f);
    EXPECT_EQ(engine::detail::FieldToString(*f, f->address(*board)),
              R"({label = "x", count = 2, marker = null, steps = [4]})");
    std::string error;
    EXPECT_FALSE(engine::detail::FieldFromString(*f, f->address(*board), "x", error));
    EXPECT_NE(error.find("records cannot be set"), std::string::npos);
}

// A destroyed board's records keep their last references (which test false); the dead objects
// that only they hold are freed by the collection of destroyed objects.
TEST_F(RecordFieldTest, RecordsOfADestroyedBoardKeepTheirLastReferences) {
    auto board   = GameObject::Create("Board")->AddComponent<Board>();
    auto marker  = GameObject::Create("Marker");
    board->slots = {Slot{"a", 0, marker, {}}};
    DestroyImmediate(marker);
    DestroyImmediate(board->gameObject());
    EXPECT_FALSE(board->slots[0].marker);
    EXPECT_EQ(board->slots[0].marker, marker);
    EXPECT_EQ(board->slots[0].marker->name, "Marker");
}

}  // namespace
