// The project's tags as data: undefined tags are found by nothing and cannot be given.

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "engine/core/Tags.h"

namespace {

// Gives each test a project list that names "Flesh" twice and leaves out "Untagged" and
// "MainCamera", so that duplicates and the built-in tags are covered as well.
class TagsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        files_.Write("Tags", R"({"tags": ["Player", "Flesh", "Flesh", "CanvasGame"]})");
    }
    TempResources files_;
};

TEST_F(TagsTest, OnlyDefinedTagsCanBeGiven) {
    Ref<GameObject> go = GameObject::Create("Crate");
    // The two built-in tags count as defined although the list lacks them, case matters ("player"
    // is not "Player"), and an empty string is no tag.
    struct Case {
        const char* tag;
        bool        defined;
    } cases[] = {{"Player", true}, {"Untagged", true}, {"MainCamera", true},
                 {"Enemy", false}, {"player", false},  {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A known starting value, so that a refused SetTag can be recognised by the tag staying as
        // it was.
        go->tag = "Untagged";
        EXPECT_EQ(Tags::IsDefined(c.tag), c.defined);
        EXPECT_EQ(go->SetTag(c.tag), c.defined);
        EXPECT_EQ(go->tag.str(), c.defined ? c.tag : "Untagged");

        // A start other than "Untagged" shows that a refused assignment keeps the old tag and
        // doesn't fall back to the default.
        go->tag = "Flesh";
        // A new capture for each case, since a message from an earlier case would satisfy the
        // check below.
        LogCapture log;
        go->tag = c.tag;  // the field refuses the same way, naming the object
        EXPECT_EQ(go->tag.str(), c.defined ? c.tag : "Flesh");
        EXPECT_EQ(log.Contains("'Crate' keeps the tag 'Flesh'"), !c.defined);
    }
    // The built-in tags come first, then the list in its own order with the second "Flesh"
    // dropped: four names in the document, five in the result.
    EXPECT_EQ(Tags::Defined(), (std::vector<std::string>{"Untagged", "MainCamera", "Player",
                                                         "Flesh", "CanvasGame"}));
}

TEST_F(TagsTest, AnUndefinedTagFindsNothingAndIsWarnedOnce) {
    Ref<GameObject> body = GameObject::Create("Body");
    body->tag            = "Flesh";
    LogCapture log;
    EXPECT_EQ(GameObject::FindWithTag("Flesh"), body);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Flesh").size(), 1u);
    // Six lookups through two different functions share one warning. The total of 1 below also
    // shows that looking for the defined "Flesh" logged no warning.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(GameObject::FindWithTag("CanvasExtra"));
        EXPECT_TRUE(GameObject::FindGameObjectsWithTag("CanvasExtra").empty());
    }
    EXPECT_EQ(log.Count("Tag 'CanvasExtra' is not defined"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(TagsTest, SceneDocumentsGiveOnlyDefinedTags) {
    // An undefined tag costs the object only its tag: "ghost" is still created and can be found.
    files_.Write("Scenes/Tagged", R"({"objects": [
        {"name": "hero", "tag": "Player"}, {"name": "ghost", "tag": "Ghost"}]})");
    LogCapture log;
    ASSERT_TRUE(Engine::Boot("Tagged"));
    EXPECT_EQ(GameObject::Find("hero")->tag, "Player");
    EXPECT_EQ(GameObject::Find("ghost")->tag, "Untagged");
    EXPECT_TRUE(log.Contains(
        "object 'ghost': the tag 'Ghost' is not defined in the project's tags; the object keeps "
        "the tag 'Untagged'"));
}

TEST_F(TagsTest, TheListFollowsTheResources) {
    struct Case {
        const char* name;
        const char* document;  // nullptr: no "Tags" resource
        bool        enemyDefined;
        bool        playerDefined;
    } cases[] = {
        {"no list: every tag counts", nullptr, true, true},
        {"a new list", R"({"tags": ["Enemy"]})", true, false},
        {"not an object", R"(["Enemy"])", false, false},
        {"names of the wrong type are skipped", R"({"tags": [3, "", "Enemy"]})", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This deletes the file directly, so a case without a new document has to clear the cache
        // itself, or the list read in the pass before could still answer.
        std::filesystem::remove(files_.root() / "Tags.json");
        if (c.document)
            files_.Write("Tags", c.document);
        else
            Resources::ClearCache();
        // Tells whether the document is there, not whether it can be used. The array case has a
        // list that defines nothing, so "Enemy" is refused, while with no document at all every
        // tag is accepted.
        EXPECT_EQ(Tags::HasList(), c.document != nullptr);
        EXPECT_EQ(Tags::IsDefined("Enemy"), c.enemyDefined);
        EXPECT_EQ(Tags::IsDefined("Player"), c.playerDefined);
        EXPECT_TRUE(Tags::IsDefined("Untagged"));
    }
}

// Every tag the shipped scenes and prefabs give is one the project defines.
TEST(ShippedTags, EveryTagInTheShippedDocumentsIsDefined) {
    Resources::SetRoot(GAME_RESOURCES_DIR);
    // Has to come first: without a list every tag counts as defined, and the checks below would
    // pass without testing anything.
    ASSERT_TRUE(Tags::HasList());
    // A std::function, because the lambda calls itself by this name for nested values.
    std::function<void(const nlohmann::json&, const std::string&)> visit =
        [&](const nlohmann::json& j, const std::string& file) {
            if (j.is_object()) {
                // Checks a "tag" string at whatever depth it appears, so children and nested
                // entries are covered without knowing the layout of the documents.
                if (auto t = j.find("tag"); t != j.end() && t->is_string()) {
                    EXPECT_TRUE(Tags::IsDefined(t->get<std::string>()))
                        << file << ": '" << t->get<std::string>() << "'";
                }
                for (const auto& [key, value] : j.items())
                    if (key != "tag") visit(value, file);
            } else if (j.is_array()) {
                for (const auto& value : j) visit(value, file);
            }
        };
    int documents = 0;
    for (const char* folder : {"Scenes", "Prefabs"}) {
        for (const std::string& name : Resources::List(folder)) {
            const auto text = Resources::LoadText(name);
            ASSERT_TRUE(text) << name;
            // Text that isn't JSON makes parse throw, which fails the test.
            visit(nlohmann::json::parse(*text), name);
            ++documents;
        }
    }
    // If both folders were listed as empty, the loops would check nothing and still pass.
    EXPECT_GT(documents, 0);
    // The root is shared by the whole process, so it must not stay on the shipped resources for
    // later tests.
    Resources::SetRoot({});
}

}  // namespace
