// The ordered lists services keep of their enabled components: constant-time removal keeps the
// order of what stays, and destroyed items drop out.

#include "EngineFixture.h"
#include "engine/core/LiveList.h"

namespace {

// Puts the same entries through two lists side by side, one that stores handles and one that
// stores raw pointers, and expects the same order from both. A table gives the steps as indexes:
// adds, then removals, then further adds. The second test destroys an item that a handle list
// still holds and expects it to vanish without a Remove. Entry has no behaviour of its own; it
// supplies real components for the lists to hold.
class Entry : public Behaviour {
    COMPONENT(Entry, Behaviour)
};

class LiveListTest : public EngineTest {};

TEST_F(LiveListTest, RemovalKeepsTheOrderOfWhatStays) {
    struct Case {
        const char*      name;
        std::vector<int> add, remove, addAgain, expected;  // by index into five entries
    };
    // Removing entry 0 from 0 1 2 and adding it again gives 1 2 0, so its old place is not kept.
    // In the row with duplicates entry 2 was never added, and removing it twice must change
    // nothing.
    const Case cases[] = {
        {"nothing removed", {0, 1, 2}, {}, {}, {0, 1, 2}},
        {"the middle one", {0, 1, 2, 3}, {1}, {}, {0, 2, 3}},
        {"the first and the last", {0, 1, 2, 3}, {0, 3}, {}, {1, 2}},
        {"removed and added again goes last", {0, 1, 2}, {0}, {0}, {1, 2, 0}},
        {"a second add and a second remove change nothing", {0, 1, 1}, {2, 2}, {}, {0, 1}},
        {"everything", {0, 1, 2}, {2, 0, 1}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ref<Entry>> e;
        for (int i = 0; i < 5; ++i) e.push_back(GameObject::Create("e")->AddComponent<Entry>());
        engine::detail::LiveList<Entry>         held;
        // The second template argument is the stored type. It is left at the default above, where
        // Items yields Ref<Entry>; here it is a bare pointer.
        engine::detail::LiveList<Entry, Entry*> raw;
        for (int i : c.add) {
            held.Add(e[i].get());
            raw.Add(e[i].get());
        }
        for (int i : c.remove) {
            held.Remove(e[i].get());
            raw.Remove(e[i].get());
        }
        for (int i : c.addAgain) {
            held.Add(e[i].get());
            raw.Add(e[i].get());
        }
        std::vector<Entry*> seenHeld, seenRaw;
        for (const Ref<Entry>& r : held.Items()) seenHeld.push_back(r.get());
        for (Entry* r : raw.Items()) seenRaw.push_back(r);
        std::vector<Entry*> expected;
        for (int i : c.expected) expected.push_back(e[i].get());
        EXPECT_EQ(seenHeld, expected);
        EXPECT_EQ(seenRaw, expected);
        EXPECT_EQ(held.Count(), expected.size());
        // All five entries are asked, so those never added have to answer false as well.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(held.Contains(e[i].get()),
                      std::find(expected.begin(), expected.end(), e[i].get()) != expected.end());
    }
}

TEST_F(LiveListTest, ADestroyedItemDropsOutOfAHoldingList) {
    engine::detail::LiveList<Entry> list;
    Ref<Entry>                      a = GameObject::Create("a")->AddComponent<Entry>();
    Ref<Entry>                      b = GameObject::Create("b")->AddComponent<Entry>();
    list.Add(a.get());
    list.Add(b.get());
    // The component goes with its object, and nothing tells the list directly.
    Destroy(a->gameObject());
    Engine::Step();
    ASSERT_EQ(list.Items().size(), 1u);
    EXPECT_EQ(list.Items()[0], b);
    EXPECT_FALSE(list.Contains(a.get()));
    list.Add(a.get());  // a destroyed one added back drops out again
    EXPECT_EQ(list.Items().size(), 1u);
}

}  // namespace
