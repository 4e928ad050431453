// Developer tools: the localization table export and the key logger.

#include "core/KeyCodeDebugger.h"
#include "core/LocalizationCSVGenerator.h"
#include "engine/input/Input.h"
#include "engine/localization/LocalizedTerm.h"
#include "engine/localization/TermDatabase.h"
#include "engine/ui/GUI.h"
#include "tests/core/BundleTestSupport.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

namespace fs      = std::filesystem;
using Translation = TermDatabase::Translation;

// Runs two developer tools inside the engine and checks what they leave behind. The export tests
// fill the term database, put text components in the scene and add the exporter, which does its
// work as it is added; the CSV file and the log then show the result. The key logger test injects
// key presses, steps the engine and reads both the log and the recorded GUI label. This header
// must match the exporter's column order: eleven languages, then the term.
constexpr const char* kHeader =
    "English,Arabic,French,Russian,Chinese,Japanese,Persian,Spanish,Portuguese,German,Turkish,"
    "Term\n";

class LocalizationExportTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        TermDatabase::SetTerm("Play", {{"Play", ""}, {"العب", ""}, {"Jouer, vite", ""}});
        // Each pair holds a translation and its touch variant. English exports "Tap", the variant;
        // French has an empty variant and falls back to "Cliquez".
        TermDatabase::SetTerm("Tap", {{"Click", "Tap"}, {"", ""}, {"Cliquez", ""}});
        // The path is static and outlives a test, so it is set anew here; another test clears it.
        LocalizationCSVGenerator::dataPath = folders.persistent() / "project";
    }
    static void Text(const std::string& term) {
        GameObject::Create("Text")->AddComponent<LocalizedTerm>()->term = term;
    }
    std::string Exported() const {
        return bundletest::ReadFile(folders.persistent() /
                                    "project/Resources/FPSLocalizationFileNew.csv");
    }
    bundletest::TempDataFolders folders;
};

TEST_F(LocalizationExportTest, OneRowPerTextWithAnEntry) {
    // Three filled languages plus eight empty ones make the eleven language columns; the term
    // follows after one more comma.
    const std::string empty8 = std::string(8, ',');  // the eight cells after the third language
    // A comma in a translation becomes a space instead of being quoted, so "Jouer, vite" is
    // exported with two spaces. Rows follow the scene's texts, so a repeated term gives a repeated
    // row.
    const struct {
        const char*              name;
        std::vector<std::string> texts;  // the terms of the scene's text components
        std::string              rows;
    } cases[] = {
        {"no texts", {}, ""},
        {"a comma in a translation", {"Play"}, "Play,العب,Jouer  vite" + empty8 + ",Play\n"},
        {"the touch variant first", {"Tap"}, "Tap,,Cliquez" + empty8 + ",Tap\n"},
        {"a term without an entry", {"Quit"}, ""},
        {"one term twice",
         {"Play", "Quit", "Play"},
         "Play,العب,Jouer  vite" + empty8 + ",Play\nPlay,العب,Jouer  vite" + empty8 + ",Play\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Texts and the exporter of the previous case would otherwise add their rows to this one.
        for (auto& go : SceneManager::GetActiveScene().GetRootGameObjects()) DestroyImmediate(go);
        for (const auto& t : c.texts) Text(t);
        LogCapture                    log;
        // No engine step follows: the file is expected as soon as the component has been added.
        Ref<LocalizationCSVGenerator> exporter =
            GameObject::Create("Exporter")->AddComponent<LocalizationCSVGenerator>();
        // The closing line break is there even without rows, and the file holds nothing from the
        // case before.
        EXPECT_EQ(Exported(), kHeader + c.rows + "\n");
        EXPECT_TRUE(log.Contains("CSV Saved Successfully To Path = " + exporter->GetPath()));
    }
}

TEST_F(LocalizationExportTest, WithoutADataPathNothingIsWritten) {
    LocalizationCSVGenerator::dataPath.clear();
    Text("Play");
    LogCapture log;
    GameObject::Create("Exporter")->AddComponent<LocalizationCSVGenerator>();
    EXPECT_TRUE(log.Contains("no data path is set"));
    EXPECT_FALSE(log.Contains("CSV Saved"));
    // "(missing)" is what the helper returns for a file that does not exist.
    EXPECT_EQ(Exported(), "(missing)");
}

// There is no fixture here, so the test mutes the log, resets the engine and undoes both itself.
TEST(KeyCodeDebuggerTest, LogsEveryKeyDownAndShowsTheLastInKeyOrder) {
    Log::SetStandardSink(false);
    Engine::Reset();
    Ref<KeyCodeDebugger> keys = GameObject::Create("Keys")->AddComponent<KeyCodeDebugger>();
    Engine::Step();
    EXPECT_EQ(GUI::Records().back().text, "Last Key Pressed = none");

    LogCapture log;
    // Both keys go down before the same step, so one frame has to report two keys.
    InputInjector::KeyDown(KeyCode::Space);
    InputInjector::KeyDown(KeyCode::A);
    Engine::Step();
    std::vector<std::string> lines;
    for (const auto& l : log.Lines())
        if (l.text.rfind("KeyCode down: ", 0) == 0) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"KeyCode down: Space", "KeyCode down: A"}));
    EXPECT_EQ(keys->lastKey, "A") << "the later one in key-code order";
    EXPECT_EQ(GUI::Records().back().text, "Last Key Pressed = A");
    const Rect r = GUI::Records().back().rect;
    EXPECT_EQ((std::vector<float>{r.x, r.y, r.width, r.height}),
              (std::vector<float>{0, 0, 200, 150}));

    Engine::Step();  // held keys are not down again
    // The count is still the two from the frame before.
    EXPECT_EQ(log.Count("KeyCode down: "), 2);
    Engine::Reset();
    Log::SetStandardSink(true);
}

}  // namespace
