// GetLocalizedString: terms match without dots and regardless of case, in any locale; English
// gives the term, other languages their cell (shaped for right-to-left ones).

#include <clocale>

#include "DataTestSupport.h"
#include "core/GameState.h"
#include "engine/localization/Localization.h"

namespace {

class LocalizedStringTest : public GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        GameState::GetInstance().allLocalizationData = WMG_CSVReader::Parse(
            "English,Arabic,Spanish,Persian,Turkish,Term\n"
            "Clear the tunnel,\u0633\u0644\u0627\u0645,Despeja el túnel,\u067E\u062F\u0631,"
            "Tüneli temizle,Clear the tunnel\n"
            "Ammo Picked...,,Munición recogida...,,,Ammo Picked...\n"
            "INDEX OUT,,,,,INDEX OUT\n"
            "Six,cells,only,here,no\n"
            "Last row,,,,,Last row\n");
    }
    std::string L(std::string_view term, std::string_view language) {
        return GameState::GetInstance().GetLocalizedString(term, language);
    }
};

TEST_F(LocalizedStringTest, DotsCaseLanguagesAndMissingTerms) {
    const struct {
        const char* term;
        const char* language;
        std::string expected;
        const char* logged;  // nullptr: no log line
    } cases[] = {
        {"Clear the tunnel.", "English", "Clear the tunnel", nullptr},
        {"Clear the tunnel.", "Spanish", "Despeja el túnel", nullptr},
        {"cLEAR tHE tUNNEL", "Turkish", "Tüneli temizle", nullptr},
        {"C.l.e.a.r the tunnel", "English", "Clear the tunnel", nullptr},
        {"Ammo Picked", "Spanish", "Munición recogida...", nullptr},
        {"Ammo Picked", "English", "Ammo Picked", nullptr},
        {"Ammo Picked", "Arabic", "Ammo Picked", nullptr},  // empty cell: the term shows
        {"index out", "Spanish", "index out", nullptr},
        {"Clear the tunnel", "German", "Clear the tunnel", "Language not found"},
        {"Open the gate.", "Spanish", "Open the gate.",
         "LOCALIZATION KEY NOT FOUND = Open the gate"},
        {"Six", "English", "Six", "LOCALIZATION KEY NOT FOUND = Six"},  // that row has no Term
        {"", "Spanish", "", nullptr},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(L(c.term, c.language), c.expected) << c.term << " / " << c.language;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.term << " / " << c.language;
        } else {
            EXPECT_EQ(log.Lines().size(), 0u) << c.term << " / " << c.language;
        }
    }
}

TEST_F(LocalizedStringTest, ArabicAndPersianCellsAreShaped) {
    EXPECT_EQ(L("Clear the tunnel", "Arabic"), "\uFEE1\uFEFC\uFEB3");
    EXPECT_EQ(L("Clear the tunnel", "Persian"), "\uFEAD\uFEAA\uFB58");
}

TEST_F(LocalizedStringTest, CaseFoldingIgnoresATurkishLocale) {
    // 'I' folds to 'i' under a Turkish process locale too (where the system has one installed),
    // where the locale's own rule would give a dotless i and miss the row.
    const char*       previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved    = previous ? previous : "C";
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    Localization::SetCurrentLanguage("Turkish");
    EXPECT_EQ(GameState::GetInstance().GetLocalizedString("index out"), "index out");
    EXPECT_EQ(GameState::GetInstance().GetLocalizedString("CLEAR THE TUNNEL"), "Tüneli temizle");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(LocalizedStringTest, LastRowWithoutATermKeepsTheMissingTermSilent) {
    GameState::GetInstance().allLocalizationData =
        WMG_CSVReader::Parse("English,Term\nA,A\nB\n");  // the last row lacks "Term"
    LogCapture log;
    EXPECT_EQ(L("Nowhere", "English"), "Nowhere");
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(LocalizedStringTest, ATableReplacedOrEditedInPlaceIsReadAsItIsNow) {
    EXPECT_EQ(L("Last row", "Spanish"), "Last row");  // untranslated: the term shows
    auto& rows = GameState::GetInstance().allLocalizationData;
    rows       = WMG_CSVReader::Parse("Spanish,Term\nPrimera,First\nÚltima,Last row\n");
    EXPECT_EQ(L("Last row", "Spanish"), "Última");
    rows[0]["Term"] = WMG_CSVReader::Parse("Term\nRenamed\n")[0]["Term"];
    EXPECT_EQ(L("Renamed", "Spanish"), "Primera");
    EXPECT_EQ(L("Last row", "Spanish"), "Última");
}

}  // namespace
