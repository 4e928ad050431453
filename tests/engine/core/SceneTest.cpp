// Scene documents: loading at the end of the frame, wake order, survivors, references and errors.

#include "EngineFixture.h"
#include "engine/core/Prefabs.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Resources.h"

namespace {

// Writes its callbacks into the shared Trace() as "name:Awake" and "name:Start", so a test can
// compare a whole wake order as one list of strings. Its fields cover the kinds of value the
// documents here set: numbers, text, a vector, a colour, references to an object and to a
// component, and a list of references.
class Probe : public Behaviour {
    COMPONENT(Probe, Behaviour)
  public:
    // The initial values matter to the tests: a field whose document value is refused keeps its
    // own, which is how health is still 100 after "lots".
    int                          health = 100;
    float                        speed  = 1.5f;
    std::string                  label;
    Vector3                      offset{0, 0, 0};
    Color                        tint;
    Ref<GameObject>              target;
    Ref<Probe>                   buddy;
    std::vector<Ref<GameObject>> points;
    // The Probe whose Awake ran most recently. Being static, it is not tied to a scene or a test,
    // so TearDown has to empty it.
    static inline Ref<Probe>     last;

  protected:
    void Awake() override {
        Trace().push_back(gameObject()->name + ":Awake");
        last = this;
    }
    void Start() override { Trace().push_back(gameObject()->name + ":Start"); }
};

REGISTER_COMPONENT(Probe) {
    // The string is the key looked up under "fields" in a document. A member without an entry here
    // can't be set from a document; the key is logged as "no such field on Probe" instead.
    type.Field("health", &Probe::health)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("target", &Probe::target)
        .Field("buddy", &Probe::buddy)
        .Field("points", &Probe::points);
}

class Loader : public Behaviour {
    COMPONENT(Loader, Behaviour)
  public:
    std::vector<std::string> next;  // requested in this order within one frame
    bool                     codeWentOn = false;

  protected:
    // Makes all the requests in one Update, so that a test can see which of several wins. Clearing
    // the list afterwards makes the requests a one-time act.
    void Update() override {
        if (next.empty()) return;
        for (const std::string& n : next) SceneManager::LoadScene(n);
        // True only if Update keeps running after the requests and the old scene is still the
        // active one, which shows that LoadScene merely notes the request.
        codeWentOn = SceneManager::GetActiveScene().name() == "First";
        next.clear();
    }
};

REGISTER_COMPONENT(Loader) {}

class SceneTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The tests compare the whole list for equality, so an entry left by an earlier test would
        // make them fail.
        Trace().clear();
    }
    void TearDown() override {
        // Let go before the base class tears the engine down, so that no reference to this test's
        // objects is carried into the next one.
        Probe::last = nullptr;
        EngineTest::TearDown();
    }
    // Names are resource names without an extension: "Scenes/One" is the document that Boot("One")
    // loads.
    void Write(const std::string& name, const std::string& text) { files_.Write(name, text); }
    TempResources files_;
};

TEST_F(SceneTest, EveryObjectWakesInDocumentOrderBeforeAnyStarts) {
    // Document order goes into the children before the next root: a, then its child a1, then b.
    // The inactive "off" has a Probe too, but it must show up in neither half of the trace.
    Write("Scenes/One", R"({"objects": [
        {"name": "a", "components": [{"type": "Probe"}],
         "children": [{"name": "a1", "components": [{"type": "Probe"}]}]},
        {"name": "b", "components": [{"type": "Probe"}]},
        {"name": "off", "active": false, "components": [{"type": "Probe"}]}]})");
    // Boot runs the Awakes and no Start; the three Starts come with the first Step, in the same
    // order.
    ASSERT_TRUE(Engine::Boot("One"));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a:Awake", "a1:Awake", "b:Awake"}));
    Engine::Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a:Awake", "a1:Awake", "b:Awake", "a:Start",
                                                 "a1:Start", "b:Start"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "One");
}

TEST_F(SceneTest, FieldsAndReferencesFromTheDocument) {
    Write(
        "Prefabs/Crate",
        R"({"objects": [{"name": "Crate", "components": [{"type": "Probe", "fields": {"health": 5}}]}]})");
    // Ids 1 and 3 belong to objects and id 2 to a component. The player refers to 3 before that
    // object appears in the document, and the enemy refers back to 2, so references must resolve
    // in both directions.
    Write("Scenes/Refs", R"({"objects": [
        {"id": 1, "name": "player", "tag": "Player", "layer": 11,
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
         "components": [{"type": "Probe", "id": 2, "fields": {
             "health": 80, "speed": 2.25, "label": "hero", "offset": [0, 1, 0], "tint": "#FF000080",
             "target": {"ref": 3}, "buddy": {"ref": 3}, "points": [{"ref": 1}, {"ref": 3}, null]}}]},
        {"id": 3, "name": "enemy", "components": [{"type": "Probe", "fields": {"buddy": {"ref": 2}, "target": {"prefab": "Prefabs/Crate"}}}]}]})");
    ASSERT_TRUE(Engine::Boot("Refs"));
    Ref<GameObject> player = GameObject::FindWithTag("Player");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->layer, 11);
    EXPECT_NEAR(player->transform()->position().y, 2, 1e-6);
    // A yaw of 90 degrees turns forward from (0, 0, 1) to (1, 0, 0).
    EXPECT_NEAR(player->transform()->forward().x, 1, 1e-5);
    Ref<Probe> p = player->GetComponent<Probe>();
    EXPECT_EQ(p->health, 80);
    EXPECT_FLOAT_EQ(p->speed, 2.25f);
    EXPECT_EQ(p->label, "hero");
    // The fourth pair of hex digits is alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    Ref<GameObject> enemy = GameObject::Find("enemy");
    // The same {"ref": 3} gives two results, decided by the type of the field: the object itself
    // for target, that object's Probe for buddy.
    EXPECT_EQ(p->target, enemy);
    EXPECT_EQ(p->buddy, enemy->GetComponent<Probe>());
    ASSERT_EQ(p->points.size(), 3u);
    EXPECT_EQ(p->points[0], player);
    // A null in a list keeps its place as an empty reference, so the size is 3 and not 2.
    EXPECT_FALSE(p->points[2]);
    Ref<Probe> e = enemy->GetComponent<Probe>();
    EXPECT_EQ(e->buddy, p);
    ASSERT_TRUE(e->target);
    // {"prefab": ...} yields the template and puts no instance in the scene. Instantiate then
    // makes the copy, which carries over the template's health of 5 and gets "(Clone)" added to
    // its name.
    EXPECT_TRUE(e->target->IsTemplate());
    Ref<GameObject> crate = Instantiate(e->target, Vector3(0, 0, 5), Quat::identity());
    EXPECT_EQ(crate->name, "Crate(Clone)");
    EXPECT_EQ(crate->GetComponent<Probe>()->health, 5);
}

TEST_F(SceneTest, MalformedValuesAreLoggedWithFileObjectAndFieldAndLoadingGoesOn) {
    // Four separate errors: a value of the wrong type, an unknown field, an unknown component type
    // and a layer above 31. The correct "speed" stands after the first two in the same component
    // and must still be applied.
    Write("Scenes/Bad", R"({"objects": [
        {"name": "p", "components": [{"type": "Probe", "fields": {"health": "lots", "nope": 1, "speed": 3}},
                                     {"type": "NoSuchType"}]},
        {"name": "q", "layer": 40}]})");
    LogCapture log;
    ASSERT_TRUE(Engine::Boot("Bad"));
    EXPECT_TRUE(
        log.Contains("Scenes/Bad: object 'p', component Probe, field 'health': expected a int"));
    EXPECT_TRUE(log.Contains(
        "Scenes/Bad: object 'p', component Probe, field 'nope': no such field on Probe"));
    EXPECT_TRUE(
        log.Contains("Scenes/Bad: object 'p', component NoSuchType: unknown component type"));
    EXPECT_TRUE(log.Contains("object 'q': \"layer\" must be a whole number from 0 to 31"));
    Ref<Probe> p = GameObject::Find("p")->GetComponent<Probe>();
    EXPECT_EQ(p->health, 100);  // the default stays
    EXPECT_FLOAT_EQ(p->speed, 3);

    // The document exists but can't be parsed. The failure leaves the active scene in place
    // instead of an empty one.
    Write("Scenes/Broken", "{ not json");
    SceneManager::LoadScene("Broken");
    Engine::Step();
    EXPECT_TRUE(log.Contains("Scenes/Broken: not a JSON document"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Bad");  // the old scene stays

    // A scene that doesn't exist is refused in the call itself: the message is checked without a
    // Step, and no request is left pending.
    SceneManager::LoadScene("Nowhere");
    EXPECT_TRUE(log.Contains("Scene 'Nowhere' couldn't be loaded"));
    EXPECT_TRUE(SceneManager::PendingLoad().empty());
}

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrameAndSurvivorsStay) {
    Write("Scenes/First", R"({"objects": [{"name": "loader", "components": [{"type": "Loader"}]},
                                          {"name": "keeper", "components": [{"type": "Probe"}]}]})");
    Write("Scenes/Second",
          R"({"objects": [{"name": "fresh", "components": [{"type": "Probe"}]}]})");
    Write("Scenes/Third", R"({"objects": []})");
    ASSERT_TRUE(Engine::Boot("First"));
    Ref<GameObject> keeper = GameObject::Find("keeper");
    // Only the keeper is marked to survive. The loader stays an ordinary scene object and goes
    // with "First".
    DontDestroyOnLoad(keeper);
    Ref<Loader>     loader       = GameObject::Find("loader")->GetComponent<Loader>();
    Ref<GameObject> loaderObject = loader->gameObject();
    loader->next                 = {"Second", "Third"};  // the last request of the frame wins
    // This one frame runs the Loader's Update, which asks for "Second" and then "Third", and does
    // the load at its end. "Third" has no objects, so a "fresh" from "Second" has no part in the
    // checks below.
    Engine::Step();
    EXPECT_TRUE(loader->codeWentOn);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Third");
    // A Ref to a destroyed object tests false, even though the variable itself was not touched.
    EXPECT_FALSE(loaderObject);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);  // found among the survivors

    SceneManager::LoadScene("Second");
    Engine::Step();
    EXPECT_TRUE(GameObject::Find("fresh"));
    EXPECT_TRUE(keeper);
    // The latest Awake belongs to the object the load created. If the survivor were woken again
    // after it, this would be "keeper".
    EXPECT_EQ(Probe::last->gameObject()->name, "fresh");
}

TEST_F(SceneTest, AReloadBuildsFreshObjectsAndSeesAChangedDocument) {
    Write("Scenes/Level", R"({"objects": [{"name": "crate", "layer": 3}]})");
    ASSERT_TRUE(Engine::Boot("Level"));
    // Held across the reload to show that the crate is rebuilt: this Ref must go empty while a new
    // crate with the same name is found.
    Ref<GameObject> first = GameObject::Find("crate");
    SceneManager::LoadScene("Level");  // same text: the parsed document is reused
    Engine::Step();
    Ref<GameObject> second = GameObject::Find("crate");
    ASSERT_TRUE(second);
    EXPECT_FALSE(first);
    EXPECT_EQ(second->layer, 3);

    // Same resource name, new text. Layer 4 and the barrel can only come from the new text, so a
    // reused parse of the old one would fail here.
    Write("Scenes/Level", R"({"objects": [{"name": "crate", "layer": 4}, {"name": "barrel"}]})");
    SceneManager::LoadScene("Level");
    Engine::Step();
    EXPECT_EQ(GameObject::Find("crate")->layer, 4);
    EXPECT_TRUE(GameObject::Find("barrel"));
}

TEST_F(SceneTest, PrefabInstancesWithOverrides) {
    // The Gun's buddy refers to id 1, the Probe on the prefab's root. Each instance has to turn
    // that into a reference to its own root.
    Write("Prefabs/Soldier",
          R"({"objects": [{"name": "Soldier", "components": [{"type": "Probe", "id": 1}],
        "children": [{"name": "Gun", "components": [{"type": "Probe", "fields": {"buddy": {"ref": 1}}}]}]}]})");
    // Shows both uses of an override. For S1 it changes a field of a part found by path; for S2 it
    // only gives the part an id, so that other objects in the scene can refer to it.
    Write("Scenes/Army", R"({"objects": [
        {"prefab": "Prefabs/Soldier", "id": 5, "name": "S1", "transform": {"position": [3, 0, 0]},
         "overrides": [{"path": "Gun", "component": "Probe", "fields": {"health": 7}}]},
        {"name": "watcher", "components": [{"type": "Probe", "fields": {"target": {"ref": 5}}}]},
        {"prefab": "Prefabs/Soldier", "name": "S2", "overrides": [{"path": "Gun", "id": 6}]},
        {"name": "spotter", "components": [{"type": "Probe",
         "fields": {"target": {"ref": 6}, "buddy": {"ref": 6}, "points": [{"ref": 6}]}}]}]})");
    ASSERT_TRUE(Engine::Boot("Army"));
    Ref<GameObject> s1 = GameObject::Find("S1");
    ASSERT_TRUE(s1);
    Ref<Transform> gun = s1->transform()->Find("Gun");
    ASSERT_TRUE(gun);
    Ref<Probe> gunProbe = gun->GetComponent<Probe>();
    // The path picks the child and "component" picks its Probe, whose default health of 100 is
    // replaced by 7.
    EXPECT_EQ(gunProbe->health, 7);
    EXPECT_EQ(gunProbe->buddy,
              s1->GetComponent<Probe>());  // points into the instance, not the template
    EXPECT_EQ(GameObject::Find("watcher")->GetComponent<Probe>()->target, s1);
    // The Gun has no transform of its own in the prefab, so its world x is the 3 given to the
    // instance's root.
    EXPECT_FLOAT_EQ(gun->position().x, 3);

    // A part of an instance named by an override's id: the object, or its component.
    Ref<Transform> gun2 = GameObject::Find("S2")->transform()->Find("Gun");
    ASSERT_TRUE(gun2);
    Ref<Probe> spotter = GameObject::Find("spotter")->GetComponent<Probe>();
    EXPECT_EQ(spotter->target, gun2->gameObject());
    EXPECT_EQ(spotter->buddy, gun2->GetComponent<Probe>());
    ASSERT_EQ(spotter->points.size(), 1u);
    EXPECT_EQ(spotter->points[0], gun2->gameObject());
}

}  // namespace
