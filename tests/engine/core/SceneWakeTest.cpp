// A scene (and an instantiated prefab) wakes whole: every object the document marks active is
// active before the first Awake, so Awake and OnEnable find objects that stand later in it.

#include "EngineFixture.h"
#include "engine/core/Prefabs.h"
#include "engine/core/TypeRegistry.h"

namespace {

// Has no behaviour; it is there to be found by type and counted under a target.
class Marker : public Behaviour {
    COMPONENT(Marker, Behaviour)
};
REGISTER_COMPONENT(Marker) {}

// What one callback of a Looker found.
struct Seen {
    // The defaults mean "not found". The last two values also keep them when the Looker has no
    // target.
    bool byName = false, byPath = false, byTag = false, byType = false, targetActive = false;
    int  tagged = 0, markersUnderTarget = 0;
};

class Looker : public Behaviour {
    COMPONENT(Looker, Behaviour)
  public:
    std::string                     findName, findPath, findTag;
    Ref<GameObject>                 target;
    // Static, so the tests can read it without first finding the Looker. Each Looker that wakes
    // adds two entries, which is why the tests expect a size of 2.
    static inline std::vector<Seen> seen;  // Awake, OnEnable, in call order

  protected:
    void Awake() override { Look(); }
    void OnEnable() override { Look(); }

  private:
    // Records what can be found at this moment and judges nothing: the expected result differs
    // from case to case, and by the time the test could look for itself, the whole scene would be
    // awake.
    void Look() {
        Seen s;
        s.byName = static_cast<bool>(GameObject::Find(findName));
        s.byPath = static_cast<bool>(GameObject::Find(findPath));
        s.byTag  = static_cast<bool>(GameObject::FindWithTag(findTag));
        s.tagged = static_cast<int>(GameObject::FindGameObjectsWithTag(findTag).size());
        s.byType = static_cast<bool>(FindObjectOfType<Marker>());
        // The reference is filled in before Awake, and it points to the goal even if that is
        // inactive. The goal then counts as not active and its Markers are left out, giving 0.
        if (target) {
            s.targetActive = target->activeInHierarchy();
            s.markersUnderTarget =
                static_cast<int>(target->GetComponentsInChildren<Marker>().size());
        }
        seen.push_back(s);
    }
};
REGISTER_COMPONENT(Looker) {
    type.Field("findName", &Looker::findName)
        .Field("findPath", &Looker::findPath)
        .Field("findTag", &Looker::findTag)
        .Field("target", &Looker::target);
}

// Switches off the object named "Later" in its Awake.
class Switcher : public Behaviour {
    COMPONENT(Switcher, Behaviour)
  public:
    static inline Ref<GameObject> switched;

  protected:
    // Find sees active objects only, so this works only if "Later" is already active when an
    // object before it wakes. The Ref is kept because Find can't reach the object once it is
    // switched off.
    void Awake() override {
        switched = GameObject::Find("Later");
        if (switched) switched->SetActive(false);
    }
};
REGISTER_COMPONENT(Switcher) {}

// The looked-for tree: "Goal" (tagged "Goal") with a child "Inner" (tagged "Goal"), each with a
// Marker. `active` is the document's flag for Goal.
std::string GoalTree(bool active) {
    // Id 7 is what LookerObject's target refers to, so the two must agree. Inner has no flag of
    // its own: it is active or not through its parent.
    return std::string(R"({"id": 7, "name": "Goal", "tag": "Goal", "active": )") +
           (active ? "true" : "false") + R"(, "components": [{"type": "Marker"}],
        "children": [{"name": "Inner", "tag": "Goal", "components": [{"type": "Marker"}]}]})";
}

// Only the path depends on where the tree hangs. The name, the tag and the reference stay the same
// in each case.
std::string LookerObject(const std::string& path) {
    return R"({"name": "Looker", "components": [{"type": "Looker", "fields": {
        "findName": "Inner", "findPath": ")" +
           path + R"(", "findTag": "Goal", "target": {"ref": 7}}}]})";
}

class SceneWakeTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Looker::seen.clear();
    }
    TempResources files_;
};

TEST_F(SceneWakeTest, AwakeAndOnEnableFindTheActiveObjectsWhereverTheyStand) {
    struct Case {
        const char* name;
        std::string objects;  // the document's "objects"
        bool        found;    // Goal and Inner are there to be found
    };
    const std::string goalPath = "Goal/Inner";
    // Each case moves the looker or the goal to another depth or position, with the goal after the
    // looker every time. The last case shows that waking whole doesn't switch on what the document
    // keeps off.
    const Case        cases[]  = {
                {"the looker first, the goal after it", LookerObject(goalPath) + "," + GoalTree(true),
                 true},
                {"the looker a grandchild of the first root, the goal the last root",
                 R"({"name": "A", "children": [{"name": "B", "children": [)" + LookerObject(goalPath) +
                     R"(]}]}, {"name": "Filler"},)" + GoalTree(true),
                 true},
                {"the goal a child of a later root",
                 LookerObject("Holder/Goal/Inner") + R"(, {"name": "Holder", "children": [)" +
                     GoalTree(true) + "]}",
                 true},
                {"the goal inactive in the document", LookerObject(goalPath) + "," + GoalTree(false),
                 false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass boots again and adds two entries; without this the second pass would count 4.
        Looker::seen.clear();
        files_.Write("Scenes/Wake", R"({"objects": [)" + c.objects + "]}");
        ASSERT_TRUE(Engine::Boot("Wake"));
        ASSERT_EQ(Looker::seen.size(), 2u);  // Awake and OnEnable
        for (const Seen& s : Looker::seen) {
            EXPECT_EQ(s.byName, c.found);
            EXPECT_EQ(s.byPath, c.found);
            EXPECT_EQ(s.byTag, c.found);
            // Goal and Inner both carry the tag, hence 2. With Goal inactive, Inner is hidden
            // along with it, hence 0.
            EXPECT_EQ(s.tagged, c.found ? 2 : 0);
            EXPECT_EQ(s.byType, c.found);
            EXPECT_EQ(s.targetActive, c.found);
            EXPECT_EQ(s.markersUnderTarget, c.found ? 2 : 0);
        }
    }
}

TEST_F(SceneWakeTest, AnInstantiatedPrefabWakesWholeToo) {
    // The path begins with "Squad(Clone)" because the instance already has its final name when its
    // parts wake.
    files_.Write("Prefabs/Squad", R"({"objects": [{"name": "Squad", "children": [)" +
                                      LookerObject("Squad(Clone)/Goal/Inner") + "," +
                                      GoalTree(true) + "]}]}");
    Ref<GameObject> squad = Instantiate(Prefabs::Load("Squad"));
    ASSERT_TRUE(squad);
    // No Step lies between, so both callbacks ran inside Instantiate.
    ASSERT_EQ(Looker::seen.size(), 2u);
    for (const Seen& s : Looker::seen) {
        EXPECT_TRUE(s.byName);
        EXPECT_TRUE(s.byPath);
        EXPECT_EQ(s.tagged, 2);
        EXPECT_TRUE(s.byType);
        EXPECT_TRUE(s.targetActive);
        EXPECT_EQ(s.markersUnderTarget, 2);
    }
}

TEST_F(SceneWakeTest, AnAwakeThatSwitchesOffALaterObjectKeepsItAsleepUntilItIsOnAgain) {
    // The order is essential: Switch stands first, so its Awake runs before the Looker on "Later"
    // has had its turn.
    files_.Write("Scenes/Switch", R"({"objects": [
        {"name": "Switch", "components": [{"type": "Switcher"}]},
        {"name": "Later", "components": [{"type": "Looker"}]}]})");
    ASSERT_TRUE(Engine::Boot("Switch"));
    Ref<GameObject> later = Switcher::switched;
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->activeInHierarchy());
    EXPECT_TRUE(Looker::seen.empty());
    // The first activation brings the postponed Awake and OnEnable at once, taking the count from
    // 0 to 2. What the Looker finds doesn't matter here.
    later->SetActive(true);
    EXPECT_EQ(Looker::seen.size(), 2u);
    // The static outlives this test, so its reference is dropped by hand.
    Switcher::switched = nullptr;
}

}  // namespace
