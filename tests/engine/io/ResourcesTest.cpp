/*
 * Checks finding resources by name below a root folder, then loading, caching and listing them.
 * The fixture puts the root in a subfolder of its temporary folder, which leaves room beside it
 * for files that must stay out of reach and for a second root. Root, cached texts and request
 * counters are static, so they outlive a test unless they are reset. Add writes a file below the
 * root, and Resolved turns a lookup back into a relative name that fits the tables.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/io/Resources.h"
#include "tests/engine/io/IoTestSupport.h"

namespace {

class ResourcesTest : public ::testing::Test {
  protected:
    ResourcesTest() { Resources::SetRoot(Root()); }
    ~ResourcesTest() override {
        Resources::SetRoot({});
        Memory::ResetCounts();
    }

    std::filesystem::path Root() const { return dir_ / "resources"; }
    void                  Add(const std::string& file, std::string_view text = "") {
                         WriteFile(Root() / file, text);
    }
    // The resolved file relative to the root, or "" for nothing.
    std::string Resolved(std::string_view name) const {
        auto file = Resources::Resolve(name);
        return file ? std::filesystem::relative(*file, Root()).string() : "";
    }

    TempDir dir_;
};

TEST_F(ResourcesTest, ResolvesNamesWithAndWithoutExtension) {
    Add("Plists/GameConfigurations.plist");
    Add("Scenes/Menu 1.json");
    Add("Scenes/Menu 10.json");
    Add("Scenes/Deep/Inner Level/Boss Room.xml");
    Add("Versions/v1.5.json");
    // Taking .bak off gives the name of the file above, so asking for v1.5.json has two candidates
    // and the exact file must win.
    Add("Versions/v1.5.json.bak");
    Add("Versions/noextension");
    // A folder with a fitting extension, to show that the kind of entry is checked and not just
    // its name.
    std::filesystem::create_directories(Root() / "Folder.json");

    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"Plists/GameConfigurations", "Plists/GameConfigurations.plist"},
        {"Plists/GameConfigurations.plist", "Plists/GameConfigurations.plist"},
        {"Scenes/Menu 1", "Scenes/Menu 1.json"},
        {"Scenes/Deep/Inner Level/Boss Room", "Scenes/Deep/Inner Level/Boss Room.xml"},
        {"./Scenes/Menu 1", "Scenes/Menu 1.json"},
        {"Versions/v1.5", "Versions/v1.5.json"},  // a dot inside the name
        {"Versions/v1.5.json", "Versions/v1.5.json"},
        {"Versions/v1", ""},  // only one extension is taken off
        {"Scenes/Menu", ""},  // a prefix of a name is not the name
        {"Versions/noextension", ""},
        {"Folder", ""},  // folders are not resources
        {"Scenes", ""},
        {"Missing/Menu 1", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Resolved(c.name), c.file) << "name '" << c.name << "'";
}

TEST_F(ResourcesTest, PrefersExtensionsInOrderThenTheFirstOtherInSortedOrder) {
    // The first six have a fixed rank, which is why bytes comes before abc; the last three are
    // merely alphabetical.
    const std::vector<std::string> order = {"json",  "xml", "plist", "csv", "txt",
                                            "bytes", "abc", "png",   "zzz"};
    // Written last to first, so a lookup that follows creation order would not pass by chance.
    for (auto it = order.rbegin(); it != order.rend(); ++it) Add("Data/Item." + *it, *it);
    // Each round deletes the current winner, so the next extension in the list has to win the
    // following round.
    for (const std::string& extension : order) {
        EXPECT_EQ(Resolved("Data/Item"), "Data/Item." + extension);
        std::filesystem::remove(Root() / ("Data/Item." + extension));
    }
    EXPECT_EQ(Resolved("Data/Item"), "");
}

TEST_F(ResourcesTest, LoadsTextAndBytes) {
    // Ten bytes in all: three that are not plain text, five for the space and the word, and two
    // for the line ending. The length is needed because of the leading zero byte.
    const std::string bytes("\x00\x01\xff text\r\n", 10);
    Add("Scenes/Menu 1.json", R"({"title": "Menu"})");
    Add("Audio/Click.bytes", bytes);
    LogCapture log;

    EXPECT_EQ(Resources::LoadText("Scenes/Menu 1"), R"({"title": "Menu"})");
    EXPECT_EQ(Resources::LoadBytes("Audio/Click"),
              std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_TRUE(Resources::Exists("Audio/Click"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, MissingNamesGiveNothingAndOneWarning) {
    Add("Scenes/Menu 1.json");
    {
        LogCapture log;
        EXPECT_EQ(Resources::LoadText("Scenes/Menu 2"), std::nullopt);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Contains("Scenes/Menu 2"));
    }
    {
        LogCapture log;
        EXPECT_EQ(Resources::LoadBytes("Scenes/Menu 2"), std::nullopt);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    LogCapture log;
    EXPECT_FALSE(Resources::Exists("Scenes/Menu 2"));  // asking is not an error
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, NamesLeavingTheRootAreRefused) {
    // Each of these would reach a real file without the check.
    WriteFile(dir_ / "secret.json", "outside");
    Add("Scenes/Menu 1.json", "inside");
    // The absolute path matters because joining it to the root would replace the root. The last
    // name ends up inside again and is refused all the same, so the rule looks at the name and not
    // only at where it leads.
    const std::string names[] = {"../secret", "Scenes/../../secret", (dir_ / "secret").string(),
                                 "Scenes/../Scenes/Menu 1"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(Resources::Resolve(name), std::nullopt);
        EXPECT_EQ(Resources::LoadText(name), std::nullopt);
        EXPECT_EQ(Resources::LoadBytes(name), std::nullopt);
        EXPECT_EQ(log.Count(LogLevel::Warning), 3);  // one per call
        EXPECT_EQ(log.Lines().size(), 3u);
    }
    EXPECT_TRUE(Resources::List("..").empty());
}

TEST_F(ResourcesTest, TextsAreCachedUntilClearCacheOrANewRoot) {
    Add("Plists/Config.plist", "first");
    EXPECT_EQ(Resources::LoadText("Plists/Config"), "first");
    Add("Plists/Config.plist", "second");
    EXPECT_EQ(Resources::LoadText("Plists/Config"), "first");
    Resources::ClearCache();
    EXPECT_EQ(Resources::LoadText("Plists/Config"), "second");

    // The same name under another root is another resource.
    WriteFile(dir_ / "other/Plists/Config.plist", "other root");
    // No ClearCache here: the change of root alone has to keep the old text from being returned.
    Resources::SetRoot(dir_ / "other");
    EXPECT_EQ(Resources::LoadText("Plists/Config"), "other root");
}

TEST_F(ResourcesTest, ListsNamesOnceAndSorted) {
    Add("Scenes/Menu 1.json");
    // Shares its name without extension with the line above, so the two give one entry.
    Add("Scenes/Menu 1.xml");
    Add("Scenes/Boss.txt");
    Add("Scenes/v1.5.json");
    Add("Scenes/noextension");
    Add("Scenes/.hidden");
    Add("Scenes/Sub/Inner.json");
    Add("Top.json");

    EXPECT_EQ(Resources::List("Scenes"),
              (std::vector<std::string>{"Scenes/Boss", "Scenes/Menu 1", "Scenes/v1.5"}));
    EXPECT_EQ(Resources::List("Scenes/"), Resources::List("Scenes"));
    // Listing does not go into subfolders, so neither Scenes nor its files appear beside Top.
    EXPECT_EQ(Resources::List(""), std::vector<std::string>{"Top"});
    // Every listed name loads.
    for (const std::string& name : Resources::List("Scenes")) EXPECT_TRUE(Resources::Exists(name));

    LogCapture log;
    EXPECT_TRUE(Resources::List("Nowhere").empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(ResourcesTest, RootComesFromTheEnvironmentUnlessSet) {
    // Destroyed before the fixture's destructor runs, so the variable is restored by the time that
    // drops the root.
    ScopedEnv env;
    env.Set("GAME_RESOURCES_DIR", Root().string());
    // Dropping the explicit root makes the variable count again, and it is repeated after the
    // variable changes below.
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), Root());

    env.Set("GAME_RESOURCES_DIR", std::nullopt);
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), std::filesystem::current_path() / "resources");

    Resources::SetRoot(dir_ / "explicit");
    EXPECT_EQ(Resources::Root(), dir_ / "explicit");
}

TEST_F(ResourcesTest, ReleaseAndReclaimRequestsAreCounted) {
    Memory::ResetCounts();
    Resources::UnloadUnusedAssets();
    Resources::UnloadUnusedAssets();
    Memory::Collect();
    EXPECT_EQ(Resources::UnloadUnusedAssetsCount(), 2);
    EXPECT_EQ(Memory::CollectCount(), 1);

    Add("Scenes/Menu 1.json", "kept");
    EXPECT_EQ(Resources::LoadText("Scenes/Menu 1"), "kept");
    Resources::UnloadUnusedAssets();  // a request only: loading still works
    EXPECT_EQ(Resources::LoadText("Scenes/Menu 1"), "kept");

    // One call clears both counters, the one read through Resources as well.
    Memory::ResetCounts();
    EXPECT_EQ(Resources::UnloadUnusedAssetsCount(), 0);
    EXPECT_EQ(Memory::CollectCount(), 0);
}

}  // namespace
