// Component lookup by type, and copies of object trees: deep, independent, with references into
// the copied tree pointed at the copies and the copy woken in document order.

#include "EngineFixture.h"
#include "engine/core/TypeRegistry.h"

namespace {

// One shared log of "name:Callback" entries in the order they happen. It lasts for the whole run,
// so the fixture empties it before each test.
std::vector<std::string>& Woken() {
    static std::vector<std::string> woken;
    return woken;
}

// Some component types in a small hierarchy, and one beside it that is not a behaviour.
class Weapon : public Behaviour {
    COMPONENT(Weapon, Behaviour)
  public:
    int ammo = 0;
};
// `Rifle` is also a `Weapon`, and `Sniper` below is both. A lookup by a base type therefore has
// several components to choose from.
class Rifle : public Weapon {
    COMPONENT(Rifle, Weapon)
};
class Sniper final : public Rifle {
    COMPONENT(Sniper, Rifle)
};
// Derives from `Component` directly, so a lookup for `Behaviour` has to pass over it.
class Scope : public Component {
    COMPONENT(Scope, Component)
};
REGISTER_COMPONENT(Weapon) {
    type.Field("ammo", &Weapon::ammo);
}
// The bodies are empty because these types add no fields. Registering them still makes them known
// by name, which the lookup by string needs.
REGISTER_COMPONENT(Rifle) {}
REGISTER_COMPONENT(Sniper) {}
REGISTER_COMPONENT(Scope) {}

// A component that references objects and components in and outside its tree.
class Squad : public Behaviour {
    COMPONENT(Squad, Behaviour)
  public:
    std::string                  callSign;
    std::vector<int>             orders;
    Ref<GameObject>              self, leader, outsider;
    Ref<Weapon>                  leaderWeapon;
    std::vector<Ref<GameObject>> members;
    Ref<GameObject>              unregistered;  // not a field: copied as it is

  protected:
    // Each callback logs the name of its object, so one list shows both which object ran and at
    // which stage.
    void Awake() override { Woken().push_back(name() + ":Awake"); }
    void OnEnable() override { Woken().push_back(name() + ":OnEnable"); }
    void Start() override { Woken().push_back(name() + ":Start"); }
};
REGISTER_COMPONENT(Squad) {
    type.Field("callSign", &Squad::callSign)
        .Field("orders", &Squad::orders)
        .Field("self", &Squad::self)
        .Field("leader", &Squad::leader)
        .Field("outsider", &Squad::outsider)
        .Field("leaderWeapon", &Squad::leaderWeapon)
        .Field("members", &Squad::members);
}

// The first component of type T and the count of them.
using Found = std::pair<const Component*, size_t>;
// Gives the lookup for every type the same signature, so a table can hold them as plain function
// pointers. The cast brings the results to one pointer type for comparison.
template <class T>
Found Lookup(const GameObject& go) {
    return {dynamic_cast<const Component*>(go.GetComponent<T>().get()),
            go.GetComponents<T>().size()};
}

class CopyTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Woken().clear();
    }
};

// The object holds a transform, scope, sniper, weapon and rifle, in that order. `Component` thus
// finds 5, starting with the transform. `Rifle` finds 2, the sniper and the rifle, and the sniper
// comes first because it was added earlier.
TEST_F(CopyTest, LookupByTypeFindsTheFirstComponentThatIsOne) {
    Ref<GameObject>  go        = GameObject::Create("Armoury");
    Ref<Scope>       scope     = go->AddComponent<Scope>();
    Ref<Sniper>      sniper    = go->AddComponent<Sniper>();
    Ref<Weapon>      weapon    = go->AddComponent<Weapon>();
    Ref<Rifle>       rifle     = go->AddComponent<Rifle>();
    const Component* transform = go->transform().get();

    struct Case {
        const char* type;
        Found (*lookup)(const GameObject&);
        const Component* first;
        size_t           all;
    };
    const Case cases[] = {
        {"Component", &Lookup<Component>, transform, 5},
        {"Behaviour", &Lookup<Behaviour>, sniper.get(), 3},
        {"Weapon", &Lookup<Weapon>, sniper.get(), 3},
        {"Rifle", &Lookup<Rifle>, sniper.get(), 2},
        {"Sniper", &Lookup<Sniper>, sniper.get(), 1},
        {"Scope", &Lookup<Scope>, scope.get(), 1},
        {"Squad", &Lookup<Squad>, nullptr, 0},
    };
    // Lookup by template and lookup by registered name have to agree. Types that the registry does
    // not know by name skip the second check.
    for (const Case& c : cases) {
        const auto [first, all] = c.lookup(*go);
        EXPECT_EQ(first, c.first) << c.type;
        EXPECT_EQ(all, c.all) << c.type;
        if (TypeRegistry::Find(c.type)) {  // the registered ones
            EXPECT_EQ(go->GetComponent(c.type).get(), c.first) << c.type << " by name";
        }
    }

    // A destroyed component is passed over: the next one that fits is found.
    DestroyImmediate(sniper);
    // The weapon was added before the rifle, so it is now the first component that is a `Weapon`.
    EXPECT_EQ(go->GetComponent<Weapon>(), weapon) << "after the sniper went";
    EXPECT_EQ(go->GetComponent<Rifle>(), rifle) << "after the sniper went";
    EXPECT_FALSE(go->GetComponent<Sniper>()) << "after the sniper went";
    // The object has neither child nor parent, so both searches have to begin with the object
    // itself.
    EXPECT_EQ(go->GetComponentInChildren<Rifle>(), rifle);
    EXPECT_EQ(go->GetComponentInParent<Weapon>(), weapon);
}

// The tree is root, leader, scout, each below the one before, with `outside` standing apart. The
// squad on the root refers to all of them, so one copy shows which handles are redirected and
// which are kept.
TEST_F(CopyTest, ACopyIsDeepAndIndependentWithItsReferencesInsideItself) {
    Ref<GameObject> outside = GameObject::Create("Base");
    Ref<GameObject> root    = GameObject::Create("Squad");
    Ref<GameObject> leader  = GameObject::Create("Leader");
    Ref<GameObject> scout   = GameObject::Create("Scout");
    leader->transform()->SetParent(root->transform());
    scout->transform()->SetParent(leader->transform());
    // An inactive object must be copied too, and its copy must stay inactive.
    scout->SetActive(false);
    leader->layer       = 9;
    Ref<Weapon> weapon  = leader->AddComponent<Weapon>();
    weapon->ammo        = 30;
    Ref<Squad> squad    = root->AddComponent<Squad>();
    squad->callSign     = "Bravo";
    squad->orders       = {1, 2};
    squad->self         = root;
    squad->leader       = leader;
    squad->outsider     = outside;
    squad->leaderWeapon = weapon;
    // The list mixes inside, outside and null entries, so the copy has to decide for each element
    // and keep their positions.
    squad->members      = {leader, outside, scout, nullptr};
    squad->unregistered = leader;

    Ref<GameObject> copy = Instantiate(root);
    ASSERT_TRUE(copy);
    Ref<Squad>      mine       = copy->GetComponent<Squad>();
    // The copies are found by path from the new root, not through the squad's fields, because
    // those fields are what is being tested.
    Ref<GameObject> copyLeader = copy->transform()->Find("Leader")->gameObject();
    Ref<GameObject> copyScout  = copy->transform()->Find("Leader/Scout")->gameObject();

    struct Case {
        const char* what;
        bool        holds;
    };
    // The conditions are evaluated here, before anything below changes either tree. The loop
    // afterwards only reports them.
    const Case cases[] = {
        {"names: only the root marked",
         copy->name == "Squad(Clone)" && copyLeader->name == "Leader"},
        {"new objects", copy != root && copyLeader != leader && copyScout != scout},
        {"layer and active flags", copyLeader->layer == 9 && !copyScout->activeSelf()},
        {"values copied", mine->callSign == "Bravo" && mine->orders == std::vector<int>{1, 2}},
        {"self points at the copy", mine->self == copy},
        {"inside the tree: the copies", mine->leader == copyLeader},
        {"a component inside: its copy", mine->leaderWeapon == copyLeader->GetComponent<Weapon>()},
        {"outside the tree: kept", mine->outsider == outside},
        {"a list: each element",
         mine->members == std::vector<Ref<GameObject>>{copyLeader, outside, copyScout, nullptr}},
        {"an unregistered handle: as it was", mine->unregistered == leader},
        {"the copy's weapon is its own", copyLeader->GetComponent<Weapon>()->ammo == 30 &&
                                             copyLeader->GetComponent<Weapon>() != weapon},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.holds) << c.what;

    // Changing either leaves the other as it was.
    mine->callSign = "Charlie";
    mine->orders.push_back(3);
    // The changes reach a string, a list, another component's value and a child object, so a part
    // shared between the two trees would show in the original.
    copyLeader->GetComponent<Weapon>()->ammo = 5;
    Destroy(copyScout);
    // The destroyed scout copy is gone only after this step, so the checks on the original come
    // later.
    Engine::Step();
    EXPECT_EQ(squad->callSign, "Bravo");
    EXPECT_EQ(squad->orders, (std::vector<int>{1, 2}));
    EXPECT_EQ(weapon->ammo, 30);
    EXPECT_TRUE(scout);
    // Index 2 is the original scout. Losing the copy must not empty the original's entry or remove
    // its child from the leader.
    EXPECT_EQ(squad->members[2], scout);
    EXPECT_EQ(leader->transform()->childCount(), 1);
}

// The log is read twice: right after `Instantiate` for `Awake` and `OnEnable`, and after one frame
// for `Start`.
TEST_F(CopyTest, ACopyWakesDepthFirstBeforeItReturnsAndStartsOnTheNextFrame) {
    Ref<GameObject> holder = GameObject::Create("Templates");
    Ref<GameObject> root   = GameObject::Create("Root");
    root->transform()->SetParent(holder->transform());
    // This has to come before the squads are added. On an active object they would wake at once
    // and fill the log before the copy exists.
    holder->SetActive(false);  // the template itself never wakes
    for (const char* path : {"A", "B"}) {
        Ref<GameObject> child = GameObject::Create(path);
        child->transform()->SetParent(root->transform());
        child->AddComponent<Squad>();
    }
    // Created after B but placed under A, so the order of creation and the order of the tree
    // differ.
    Ref<GameObject> grandchild = GameObject::Create("A1");
    grandchild->transform()->SetParent(root->transform()->Find("A"));
    grandchild->AddComponent<Squad>();
    // The root gets its squad last, yet its copy must wake first: the order follows the tree, not
    // the order in which components were added.
    root->AddComponent<Squad>();
    EXPECT_TRUE(Woken().empty());

    // The template was inactive only because of its holder. Under an active parent the copy is
    // active at once and wakes inside this call.
    Ref<GameObject> copy = Instantiate(root, GameObject::Create("Parent")->transform());
    EXPECT_TRUE(copy->activeInHierarchy());
    // Each object finishes `Awake` and `OnEnable` before its children begin, and A's child A1
    // comes before A's sibling B.
    EXPECT_EQ(Woken(), (std::vector<std::string>{"Root(Clone):Awake", "Root(Clone):OnEnable",
                                                 "A:Awake", "A:OnEnable", "A1:Awake", "A1:OnEnable",
                                                 "B:Awake", "B:OnEnable"}));
    // Emptied so that the next comparison shows what the frame adds: one `Start` for each object,
    // in the same tree order and with no second waking.
    Woken().clear();
    Engine::Step();
    EXPECT_EQ(Woken(),
              (std::vector<std::string>{"Root(Clone):Start", "A:Start", "A1:Start", "B:Start"}));
}

}  // namespace
