// Scene and prefab documents as generated input: self-containing prefabs, nesting thousands deep,
// values of the wrong JSON type and transforms beyond the float range. Each case is logged with
// the file and what is wrong, the bad part is left out, and the rest loads.

#include <functional>
#include <random>
#include <utility>

#include "EngineFixture.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace {

// Writes scene and prefab texts to temporary resources, boots the engine on them, and checks both
// the log and the objects that result. The hand-made tests are tables of Case, which Run works
// through one at a time from a reset engine and an empty document cache. The last test instead
// builds two prefabs and a scene per seed with RandomDocument, and asks only that loading,
// stepping and copying hold up and that transforms stay finite. Holder supplies a reference field
// for the hand-made cases, and Bag a wider range of fields for the random ones. The small text
// builders below keep deep documents readable and need no recursion of their own.
class Holder : public Behaviour {
    COMPONENT(Holder, Behaviour)
  public:
    Ref<GameObject> target;
};

REGISTER_COMPONENT(Holder) {
    type.Field("target", &Holder::target);
}

// One field of each kind the documents set.
class Bag : public Behaviour {
    COMPONENT(Bag, Behaviour)
  public:
    bool                         flag  = false;
    int                          count = 0;
    float                        speed = 0;
    std::string                  label;
    Vector3                      offset{0, 0, 0};
    Quaternion                   turn = Quat::identity();
    Color                        tint;
    Ref<GameObject>              target;
    Ref<Holder>                  holder;
    std::vector<Ref<GameObject>> points;
    std::vector<int>             counts;
};

// RandomDocument::Fields lists these names again by hand, so a field added here is exercised only
// once it is added there too.
REGISTER_COMPONENT(Bag) {
    type.Field("flag", &Bag::flag)
        .Field("count", &Bag::count)
        .Field("speed", &Bag::speed)
        .Field("label", &Bag::label)
        .Field("offset", &Bag::offset)
        .Field("turn", &Bag::turn)
        .Field("tint", &Bag::tint)
        .Field("target", &Bag::target)
        .Field("holder", &Bag::holder)
        .Field("points", &Bag::points)
        .Field("counts", &Bag::counts);
}

// Random documents over the loader's own words: every key the format knows, each with a value
// of any JSON type, nested a few levels. Seeded, so a failure names a document that comes back.
class RandomDocument {
  public:
    // One generator serves the whole object, so each text depends on the seed and on the calls
    // made before it. The standard does not fix the results of uniform_int_distribution, so
    // another standard library may build a different document from the same seed.
    explicit RandomDocument(unsigned seed) : rng_(seed) {}

    // A scene gets zero to three roots and a prefab exactly one. Depth 3 allows children three
    // levels below a root.
    std::string Scene() { return "{" + Settings() + R"("objects": [)" + Objects(3) + "]}"; }
    std::string Prefab() { return R"({"objects": [)" + Object(3) + "]}"; }

  private:
    // Gives 0 to n - 1, so n must be at least 1. Pick(4) == 0 is therefore true one time in four.
    int         Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::string Objects(int depth) {
        std::string out;
        for (int i = Pick(4); i > 0; --i) out += (out.empty() ? "" : ", ") + Object(depth);
        return out;
    }
    std::string Object(int depth) {
        static const char* keys[] = {"name",     "tag",    "layer",     "static",
                                     "active",   "id",     "transform", "components",
                                     "children", "prefab", "overrides"};
        std::string        out    = "{";
        for (const char* key : keys) {
            // Each key is left out one time in three, so the loader also meets objects with no
            // name, no id or no components.
            if (Pick(3) == 0) continue;
            // The size is 1 while out holds just the opening brace, so the comma is written only
            // between members, whichever of them were skipped.
            if (out.size() > 1) out += ", ";
            out += std::string("\"") + key + "\": " + ValueFor(key, depth);
        }
        return out + "}";
    }
    std::string ValueFor(const std::string& key, int depth) {
        // This comes before the choice by key, so any key can get a value that does not suit it.
        // The rest are mostly well formed, which lets a document get past the first checks and
        // reach the deeper ones.
        if (Pick(4) == 0) return Any(2);  // a value of the wrong type, now and then
        if (key == "name" || key == "tag") return Pick(2) ? R"("n")" : R"("Gun")";
        if (key == "layer" || key == "id") return Number();
        if (key == "static" || key == "active") return Pick(2) ? "true" : "false";
        if (key == "transform")
            return R"({"position": )" + Floats(3) + R"(, "rotation": )" + Floats(3 + Pick(2)) +
                   R"(, "scale": )" + Floats(3) + "}";
        if (key == "components") return "[" + Component() + ", " + Component() + "]";
        // Depth falls by one per generation and stops the recursion here: at 0 the list is empty.
        if (key == "children") return depth > 0 ? "[" + Objects(depth - 1) + "]" : "[]";
        // Both names are files the random test writes, so a prefab can reach itself directly or
        // through the other one.
        if (key == "prefab") return Pick(2) ? R"("Prefabs/R0")" : R"("Prefabs/R1")";
        // Reached for "overrides", the one key left. Half the paths name "Gun", a name the objects
        // themselves can have, so that some overrides find their target.
        return R"([{"path": )" + (Pick(2) ? std::string(R"("Gun")") : Any(1)) +
               R"(, "component": "Bag", "enabled": )" + Any(1) + R"(, "fields": )" + Fields() +
               "}]";
    }
    std::string Component() {
        // "Nope" is registered by no component here, so the loader also meets an unknown type. The
        // other three exist but do not all have the fields listed.
        static const char* types[] = {"Bag", "Holder", "Transform", "Nope"};
        return std::string(R"({"type": ")") + types[Pick(4)] + R"(", "id": )" + Number() +
               R"(, "enabled": )" + Any(1) + R"(, "fields": )" + Fields() + "}";
    }
    std::string Fields() {
        // These are Bag's registered fields plus "none", which it does not have. A Holder given
        // the same list knows only "target".
        static const char* names[] = {"flag", "count",  "speed",  "label",  "offset", "turn",
                                      "tint", "target", "holder", "points", "counts", "none"};
        std::string        out     = "{";
        for (const char* name : names) {
            if (Pick(2) == 0) continue;
            if (out.size() > 1) out += ", ";
            out += std::string("\"") + name + "\": " + FieldValue();
        }
        return out + "}";
    }
    std::string FieldValue() {
        // The field's name is not passed in, so the value suits its field only by chance: a
        // reference may land on a bool, or a list on a text.
        switch (Pick(5)) {
            case 0:
                return R"({"ref": )" + Number() + "}";
            case 1:
                return Pick(2) ? R"({"prefab": "Prefabs/R0"})" : R"({"prefab": "Prefabs/R1"})";
            case 2:
                return "[" + Number() + ", " + Any(1) + "]";
            case 3:
                return Floats(3 + Pick(2));
            default:
                return Any(2);
        }
    }
    std::string Settings() {
        // The text carries its own trailing comma because "objects" always follows it. When there
        // are no settings, the comma must be absent too.
        if (Pick(2)) return "";
        return R"("settings": {"physics": )" + Any(2) + R"(, "render": )" + Any(2) + "}, ";
    }
    std::string Floats(int n) {
        // 1e39 and -1e300 fit a double but not a float, 3.4028235e38 is the largest float, and
        // 1e-50 is so small that it becomes 0 as a float.
        static const char* floats[] = {"0", "1.5", "-2", "1e39", "-1e300", "3.4028235e38", "1e-50"};
        std::string        out      = "[";
        for (int i = 0; i < n; ++i) out += (i ? ", " : "") + std::string(floats[Pick(7)]);
        return out + "]";
    }
    std::string Number() {
        // These sit at edges of integer ranges: 31 and 32 on either side of the layer limit,
        // 4294967297 as 2^32 + 1, which would turn into 1 if cut to 32 bits, and the largest
        // unsigned and smallest signed 64-bit values. 2.5 is no whole number at all.
        static const char* numbers[] = {"1",
                                        "2",
                                        "3",
                                        "-1",
                                        "31",
                                        "32",
                                        "4294967297",
                                        "18446744073709551615",
                                        "-9223372036854775808",
                                        "2.5"};
        return numbers[Pick(10)];
    }
    std::string Any(int depth) {
        // The last two of the eight choices nest further, so at depth 0 only the first six are
        // offered and the recursion ends. Any(2) nests at most two levels.
        switch (Pick(depth > 0 ? 8 : 6)) {
            case 0:
                return "null";
            case 1:
                return "true";
            case 2:
                return Number();
            case 3:
                return R"("text")";
            case 4:
                return "1e300";
            case 5:
                return R"("#FF0000")";
            case 6:
                return "[" + Any(depth - 1) + ", " + Any(depth - 1) + "]";
            default:
                return R"({"ref": )" + Any(depth - 1) + R"(, "x": )" + Any(depth - 1) + "}";
        }
    }

    std::mt19937 rng_;
};

// `levels` objects named "n", each the only child of the one before.
std::string NestedObjects(int levels, const std::string& innermost = "") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
    // Goes into the children list of the deepest "n", one level further down, and is not counted
    // in levels. NestedObjects(2) gives {"name": "n", "children": [{"name": "n", "children":
    // []}]}.
    text += innermost;
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

std::string NestedArrays(int levels) {
    // NestedArrays(2) is [[]].
    return std::string(levels, '[') + std::string(levels, ']');
}

// extra is placed ahead of "objects" within the same braces, so a caller who passes one must end
// it with a comma.
std::string Doc(const std::string& objects, const std::string& extra = "") {
    return R"({)" + extra + R"("objects": [)" + objects + "]}";
}

// Levels below the first root named "n" (itself included), following first children.
int ChainLength() {
    int            levels = 0;
    // With no object named "n" the result is 0. Below the root the names do not matter, so objects
    // placed from a prefab count as well.
    Ref<Transform> t      = GameObject::Find("n") ? GameObject::Find("n")->transform() : nullptr;
    for (; t; t = t->childCount() ? t->GetChild(0) : nullptr) ++levels;
    return levels;
}

Ref<GameObject> Named(const char* name) {
    Ref<GameObject> go = GameObject::Find(name);
    // A function that returns a value cannot use ASSERT, so a missing object is recorded by name
    // and the null reference is still returned.
    EXPECT_TRUE(go) << name;
    return go;
}

// One row of a table: the files to write, the texts that must each occur in some log line, and
// what to check in the loaded scene. With logged empty, the row makes no demand on the log.
struct Case {
    const char*                                      name;
    std::vector<std::pair<std::string, std::string>> files;  // "Scenes/Case" is the one loaded
    std::vector<std::string>                         logged;
    std::function<void()>                            check;
};

class SceneLoaderInputTest : public EngineTest {
  protected:
    void Run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // The engine and the cache are both cleared, as every case writes its own
            // "Scenes/Case" under the same name. A document kept from the previous case would be
            // loaded in place of the new one.
            Engine::Reset();
            engine::detail::ClearDocumentCache();
            for (const auto& [file, text] : c.files) files_.Write(file, text);
            // Opened before Boot, since the lines under test are written while the scene loads,
            // and made anew per case so that an earlier case's lines cannot satisfy this one.
            LogCapture log;
            // A failed boot leaves Run at once, so the remaining cases of that table are not
            // tried.
            ASSERT_TRUE(Engine::Boot("Case")) << c.name;
            for (const std::string& line : c.logged)
                EXPECT_TRUE(log.Contains(line)) << c.name << ": no log line with: " << line;
            if (c.check) {
                SCOPED_TRACE(c.name);
                c.check();
            }
        }
    }
    TempResources files_;
};

TEST_F(SceneLoaderInputTest, NestingThousandsDeepIsCutAtTheLimit) {
    // Forty levels fit under the limit of 64 on their own, so it is the place where the prefab is
    // put that decides whether it loads.
    const std::string tall = NestedObjects(40);
    // Too many plain children are cut at level 64, but a prefab that would pass the limit is left
    // out whole: 30 + 40 = 70, so the chain keeps just its 30. The settings limit is separate, at
    // 32, and drops only the section at fault. In the case that is kept, 31 arrays inside the
    // settings object make exactly 32 levels.
    Run({
        {"children 20000 deep",
         {{"Scenes/Case", Doc(NestedObjects(20000))}},
         {"Scenes/Case: object 'n/n/n", "children nest deeper than 64 levels; not loaded"},
         [] { EXPECT_EQ(ChainLength(), 64); }},
        {"a prefab of 40 levels placed 30 down",
         {{"Prefabs/Tall", Doc(tall)},
          {"Scenes/Case", Doc(NestedObjects(30, R"({"prefab": "Prefabs/Tall", "name": "t"})"))}},
         {"the prefab 'Prefabs/Tall' would nest objects deeper than 64 levels; not loaded"},
         [] { EXPECT_EQ(ChainLength(), 30); }},
        {"the same prefab 20 down fits",
         {{"Prefabs/Tall", Doc(tall)},
          {"Scenes/Case", Doc(R"({"name": "top", "children": [)" +
                              NestedObjects(20, R"({"prefab": "Tall"})") + "]}")}},
         {},
         [] {
             // Walks from "top" because ChainLength begins at "n", one level lower.
             Ref<Transform> t     = Named("top")->transform();
             int            depth = 0;
             for (; t; t = t->childCount() ? t->GetChild(0) : nullptr) ++depth;
             // One for "top", 20 for the nested objects and 40 for the prefab, whose root takes
             // the place of the object that names it.
             EXPECT_EQ(depth, 61);
         }},
        {"settings 20000 deep beside a plain section",
         {{"Scenes/Case", Doc(R"({"name": "x"})", R"("settings": {"deep": )" + NestedArrays(20000) +
                                                      R"(, "keep": {"a": [1]}}, )")}},
         {"Scenes/Case: settings \"deep\" nest deeper than 32 levels; ignored"},
         [] { EXPECT_EQ(SceneManager::GetActiveScene().settingsJson(), R"({"keep":{"a":[1]}})"); }},
        {"settings of 32 levels are kept",
         {{"Scenes/Case", Doc("", R"("settings": {"s": )" + NestedArrays(31) + "}, ")}},
         {},
         [] {
             EXPECT_EQ(SceneManager::GetActiveScene().settingsJson(),
                       R"({"s":)" + NestedArrays(31) + "}");
         }},
        {"a reference nested 20000 deep",
         {{"Scenes/Case",
           Doc(R"({"name": "h", "components": [{"type": "Holder", "fields": {"target": {"ref": )" +
               NestedArrays(20000) + "}}}]}")}},
         {"Scenes/Case: object 'h', component Holder, field 'target': expected a"},
         [] { EXPECT_FALSE(Named("h")->GetComponent<Holder>()->target); }},
    });
}

TEST_F(SceneLoaderInputTest, APrefabThatContainsItselfLoadsWithoutTheLoop) {
    std::vector<std::pair<std::string, std::string>> chain;
    // P0 to P19 each hold the next one. P19 names a P20 that is not written, but the limit of 16
    // is met at P15 and loading never gets that far.
    for (int i = 0; i < 20; ++i)
        chain.emplace_back(
            "Prefabs/P" + std::to_string(i),
            Doc(R"({"name": "p)" + std::to_string(i) + R"(", "children": [{"prefab": "Prefabs/P)" +
                std::to_string(i + 1) + R"("}]})"));
    // The name given in the scene replaces the prefab's own "p0", so ChainLength can find the
    // root. It then counts P0 to P15, which makes 16.
    chain.emplace_back("Scenes/Case", Doc(R"({"prefab": "P0", "name": "n"})"));
    const auto childCount = [](const char* name) { return Named(name)->transform()->childCount(); };
    // A loop is recognised by the resolved path, so "B", "Prefabs/B" and "Prefabs/./B" would all
    // count as one prefab. Only the reference that closes the loop is dropped, and the objects
    // above it stay. The same prefab named by a scene's field is fine, as a scene is not part of
    // any prefab.
    Run({
        {"as its own child",
         {{"Prefabs/Loop", Doc(R"({"name": "Loop", "children": [{"prefab": "Prefabs/Loop"}]})")},
          {"Scenes/Case", Doc(R"({"prefab": "Prefabs/Loop"})")}},
         {"Prefabs/Loop: object 'Loop/GameObject': the prefab 'Prefabs/Loop' contains itself "
          "(Prefabs/Loop > Prefabs/Loop); not loaded"},
         [&] { EXPECT_EQ(childCount("Loop"), 0); }},
        {"through another prefab",
         {{"Prefabs/A", Doc(R"({"name": "A", "children": [{"prefab": "B"}]})")},
          {"Prefabs/B", Doc(R"({"name": "B", "children": [{"prefab": "A"}]})")},
          {"Scenes/Case", Doc(R"({"prefab": "A"})")}},
         {"Prefabs/B: object 'B/GameObject': the prefab 'Prefabs/A' contains itself "
          "(Prefabs/A > Prefabs/B > Prefabs/A)"},
         [&] {
             // A gets its B, and it is the A inside that B which is left out.
             EXPECT_EQ(childCount("A"), 1);
             EXPECT_EQ(childCount("B"), 0);
         }},
        {"spelled another way",
         {{"Prefabs/Dot", Doc(R"({"name": "Dot", "children": [{"prefab": "Prefabs/./Dot"}]})")},
          {"Scenes/Case", Doc(R"({"prefab": "Dot"})")}},
         {"the prefab 'Prefabs/Dot' contains itself (Prefabs/Dot > Prefabs/Dot)"},
         [&] { EXPECT_EQ(childCount("Dot"), 0); }},
        {"through a field that names it",
         {{"Prefabs/Spawner", Doc(R"({"name": "Spawner", "components": [{"type": "Holder",
                   "fields": {"target": {"prefab": "Prefabs/Spawner"}}}]})")},
          {"Scenes/Case", Doc(R"({"prefab": "Spawner"})")}},
         {"Prefabs/Spawner: object 'Spawner', component Holder, field 'target': the prefab "
          "'Prefabs/Spawner' contains itself (Prefabs/Spawner > Prefabs/Spawner); not set"},
         [] { EXPECT_FALSE(Named("Spawner")->GetComponent<Holder>()->target); }},
        {"through a field that names a prefab holding it",
         {{"Prefabs/X", Doc(R"({"name": "X", "components": [{"type": "Holder",
                   "fields": {"target": {"prefab": "Y"}}}]})")},
          {"Prefabs/Y", Doc(R"({"name": "Y", "children": [{"prefab": "X"}]})")},
          {"Scenes/Case", Doc(R"({"prefab": "X"})")}},
         {"the prefab 'Prefabs/X' contains itself (Prefabs/X > Prefabs/Y > Prefabs/X)"},
         [] {
             // The field does receive Y, as a template and not as an object in the scene. Y's
             // child would be X again, which is still being loaded, so Y is left without children.
             Ref<GameObject> y = Named("X")->GetComponent<Holder>()->target;
             ASSERT_TRUE(y);
             EXPECT_TRUE(y->IsTemplate());
             EXPECT_EQ(y->transform()->childCount(), 0);
         }},
        {"a scene field naming a prefab is no loop",
         {{"Prefabs/Crate", Doc(R"({"name": "Crate"})")},
          {"Scenes/Case", Doc(R"({"name": "h", "components": [{"type": "Holder",
                   "fields": {"target": {"prefab": "Crate"}}}]})")}},
         {},
         [] { EXPECT_TRUE(Named("h")->GetComponent<Holder>()->target); }},
        {"twenty prefabs each holding the next",
         chain,
         {"Prefabs/P15: object 'p15/GameObject': prefabs nest more than 16 deep (Prefabs/P0 > "},
         [] { EXPECT_EQ(ChainLength(), 16); }},
    });
}

TEST_F(SceneLoaderInputTest, ValuesOfTheWrongTypeAreLoggedAndLeftOut) {
    // The two override cases share this prefab. Their path "Gun" is taken from the prefab's root,
    // without the name "Soldier".
    const std::string soldier = Doc(R"({"name": "Soldier", "children": [{"name": "Gun",
        "components": [{"type": "Holder"}]}]})");
    // Each case pairs a bad value with something that must survive it, usually a sibling, a second
    // override or a default. In the layer case, 4294967304 is 2^32 + 8: cut to 32 bits it would
    // pass as layer 8, so the range has to be tested on the full number.
    Run({
        {"a number as an object's name",
         {{"Scenes/Case", Doc(R"({"name": 7, "tag": "T"})")}},
         {"Scenes/Case: object 'GameObject': \"name\" must be text"},
         [] { EXPECT_EQ(GameObject::FindWithTag("T")->name, "GameObject"); }},
        {"a number as an override's path",
         {{"Prefabs/Soldier", soldier}, {"Scenes/Case", Doc(R"({"prefab": "Soldier", "overrides": [
                {"path": 3, "name": "renamed"}, {"path": "Gun", "tag": "G"}]})")}},
         {"Scenes/Case: object 'GameObject': an override's \"path\" must be text"},
         [] {
             // The override with the bad path must not fall back to the root, which would then be
             // called "renamed". The one after it is still applied.
             EXPECT_FALSE(GameObject::Find("renamed"));
             EXPECT_TRUE(GameObject::FindWithTag("G"));
         }},
        {"overrides of the wrong kinds",
         {{"Prefabs/Soldier", soldier},
          {"Scenes/Case", Doc(R"({"prefab": "Soldier", "overrides": [7,
                {"path": "Gun", "component": 5},
                {"path": "Gun", "component": "Holder", "enabled": "no"}]})")}},
         {"an override must be a JSON object", "override 'Gun': \"component\" must be text",
          "override 'Gun', component Holder: \"enabled\" must be true or false"},
         [] { EXPECT_TRUE(Named("Gun")->GetComponent<Holder>()->enabled()); }},
        {"a number as a prefab's name",
         {{"Scenes/Case", Doc(R"({"prefab": 12, "name": "p"}, {"name": "after"})")}},
         {"Scenes/Case: object 'p': \"prefab\" must be text"},
         [] {
             // An object whose prefab cannot be read is dropped entirely, not kept as an empty
             // object with the name "p".
             EXPECT_FALSE(GameObject::Find("p"));
             EXPECT_TRUE(GameObject::Find("after"));
         }},
        {"a number as a referenced prefab's name",
         {{"Scenes/Case", Doc(R"({"name": "h", "components": [{"type": "Holder",
                "fields": {"target": {"prefab": 4}}}]})")}},
         {"object 'h', component Holder, field 'target': \"prefab\" must be text"},
         [] { EXPECT_FALSE(Named("h")->GetComponent<Holder>()->target); }},
        {"lists and objects where a list or object belongs",
         {{"Scenes/Case", Doc(R"({"name": "a", "children": {"name": "b"}, "components": 3,
                "transform": [1, 2, 3]}, 5, {"name": "c", "overrides": {}})")}},
         {"object 'a': \"children\" must be an array",
          "object 'a': \"components\" must be an array",
          "object 'a': \"transform\" must be an object", "an object must be a JSON object",
          "object 'c': \"overrides\" must be an array"},
         [] {
             // "a" is kept without its bad parts. "b" sat in an object where a list was needed, so
             // it is never made, and the bare 5 between the roots does not stop "c".
             EXPECT_TRUE(GameObject::Find("a"));
             EXPECT_FALSE(GameObject::Find("b"));
             EXPECT_TRUE(GameObject::Find("c"));
         }},
        {"a layer beyond 32 bits",
         {{"Scenes/Case", Doc(R"({"name": "l", "layer": 4294967304})")}},
         {"object 'l': \"layer\" must be a whole number from 0 to 31"},
         [] { EXPECT_EQ(Named("l")->layer, 0); }},
        {"settings that are no object",
         {{"Scenes/Case", Doc("", R"("settings": [1, 2], )")}},
         {"Scenes/Case: \"settings\" must be an object; ignored"},
         [] { EXPECT_EQ(SceneManager::GetActiveScene().settingsJson(), "{}"); }},
    });
}

TEST_F(SceneLoaderInputTest, TransformsTakeOnlyFiniteFloats) {
    struct Transformed {
        const char* name;
        const char* transform;
        // Also decides what is expected: with a text here, the part it names must keep its
        // default.
        const char* logged;  // nullptr: taken
        Vector3     position, scale;
        Quaternion  rotation;
    };
    // These, with the identity rotation, are what a new transform holds, so they are the expected
    // values wherever the document's value is refused.
    const Vector3     one(1, 1, 1), zero(0, 0, 0);
    // Two rows must be accepted although they look too large. Read as a double, 3.4028235e38 is
    // slightly above the largest float but rounds to it, so the test has to follow the conversion.
    // The parts of [0, 2e38, 0, 2e38] are finite floats, yet their squares, about 4e76, are not.
    // Scaled to unit length it is about [0, 0.707, 0, 0.707], a turn of 90 degrees about y.
    const Transformed cases[] = {
        {"position beyond the float range", R"({"position": [1e39, 0, 0]})",
         "\"position\" must be [x, y, z] of finite floats", zero, one, Quat::identity()},
        {"position beyond the float range as a double", R"({"position": [0, 1e300, 0]})",
         "\"position\" must be [x, y, z] of finite floats", zero, one, Quat::identity()},
        {"the largest float", R"({"position": [3.4028235e38, -3.4028235e38, 0]})", nullptr,
         Vector3(3.4028235e38f, -3.4028235e38f, 0), one, Quat::identity()},
        {"scale beyond the float range", R"({"scale": [1, -1e300, 1]})",
         "\"scale\" must be [x, y, z] of finite floats", zero, one, Quat::identity()},
        {"Euler angles beyond the float range", R"({"rotation": [0, 1e40, 0]})",
         "\"rotation\" must be Euler angles", zero, one, Quat::identity()},
        {"a zero quaternion", R"({"rotation": [0, 0, 0, 0]})",
         "\"rotation\" must be Euler angles [x, y, z] or a quaternion [x, y, z, w] of finite "
         "floats, not all zero",
         zero, one, Quat::identity()},
        {"a quaternion of large parts", R"({"rotation": [0, 2e38, 0, 2e38]})", nullptr, zero, one,
         Quat::Euler(0, 90, 0)},
        {"a good one beside a bad one", R"({"position": [1, 2, 3], "scale": [2, 2, 1e50]})",
         "\"scale\" must be", Vector3(1, 2, 3), one, Quat::identity()},
    };
    std::vector<Case> table;
    // Each row becomes a Case with one object "t". Its check holds a reference to the row, so
    // cases must stay alive until Run returns.
    for (const Transformed& c : cases) {
        table.push_back(
            {c.name,
             {{"Scenes/Case",
               Doc(std::string(R"({"name": "t", "transform": )") + c.transform + "}")}},
             c.logged
                 ? std::vector<std::string>{std::string("Scenes/Case: object 't', transform: ") +
                                            c.logged}
                 : std::vector<std::string>{},
             [&c] {
                 // Position and scale are compared exactly, since the values are taken over as
                 // given or left at their defaults.
                 Ref<Transform> t = Named("t")->transform();
                 EXPECT_EQ(t->localPosition(), c.position);
                 EXPECT_EQ(t->localScale(), c.scale);
                 // A quaternion and its negative are the same rotation, so the dot product may be
                 // 1 or -1. Near 1 in size, it also shows that the stored rotation has unit
                 // length.
                 EXPECT_NEAR(std::abs(Quat::Dot(t->localRotation(), c.rotation)), 1, 1e-6);
             }});
    }
    Run(table);
}

TEST_F(SceneLoaderInputTest, RandomDocumentsLoadWithoutAFault) {
    // The seed is all that is needed to rebuild a failing document, which is why the checks below
    // print it.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Engine::Reset();
        engine::detail::ClearDocumentCache();
        RandomDocument doc(seed);
        // The two prefabs name each other now and then: loops are part of the input.
        files_.Write("Prefabs/R0", doc.Prefab());
        files_.Write("Prefabs/R1", doc.Prefab());
        files_.Write("Scenes/Random", doc.Scene());
        LogCapture log;
        // The result is not tested, as a random scene has no fixed outcome. What counts is that
        // the call returns and that the state it leaves can be stepped and copied.
        Engine::Boot("Random");
        Engine::Step();
        for (const Ref<Bag>& bag : FindObjectsOfType<Bag>()) {
            const Ref<Transform> t = bag->transform();
            // One part each of position, scale and rotation stands for the rest. The generator's
            // 1e39 and -1e300 would show up here as infinity if they were converted unchecked.
            for (float f : {t->localPosition().x, t->localScale().y, t->localRotation().w})
                EXPECT_TRUE(std::isfinite(f)) << "seed " << seed;
            // Copying goes through the fields and references the document managed to set, so odd
            // but accepted values are put to use too.
            EXPECT_TRUE(Instantiate(bag->gameObject())) << "seed " << seed;
        }
        // Gives the copies a frame of their own before the next seed resets the engine.
        Engine::Step();
    }
}

}  // namespace
