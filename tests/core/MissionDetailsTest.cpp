// The mission catalogue: building from the table, chapter and position lookups, derived fields,
// and damaged tables.

#include <string>

#include "DataTestSupport.h"
#include "core/MissionDetails.h"

namespace {

using AllMissions = GameState::AllMissions;

// Builds one mission entry with every value written as a string, numbers included. Chapters count
// from 1 and 0 means none. The text in extra goes last inside the entry, so it can add keys but
// does not replace the ones already there.
std::string MissionEntry(const std::string& enumValue, int chapter, const std::string& extra = "") {
    return "<dict><key>enumValue</key><string>" + enumValue +
           "</string><key>Title</key><string>T " + enumValue +
           "</string><key>Description</key><string>D</string><key>reward</key><string>70</string>"
           "<key>playerHealth</key><string>250</string><key>chapter</key><string>" +
           std::to_string(chapter) + "</string>" + extra + "</dict>";
}

// Writes a catalogue table and reads it back through the MissionDetails singleton. The table is
// read on the first GetInstance call, so WriteCatalogue has to come before md(), and a LogCapture
// made between the two sees the messages of the build.
class MissionDetailsTest : public GameDataTest {
  protected:
    // Chapters of 6, 5 and 2 missions, one mission in none, mission 3 listed twice.
    void WriteCatalogue(const std::string& extraMission = "", int totalChapters = 3) {
        std::string missions;
        // Runs parallel to chapters below, and the loop's 13 must match both. Positions 2 and 10
        // hold the same mission, once in chapter 1 and once in chapter 2, for the lookup that has
        // to pick the first.
        const char* names[] = {
            "k_JungleDay_Easy",        "k_JungleDay_Hostages",    "k_PathwayToTunnel_Part1",
            "k_PathwayToTunnel_Part2", "k_TunnelBombs",           "k_TunnelDark",
            "k_JungleNight_First",     "k_JungleNight_Sniper",    "k_JungleNight_Getaway",
            "k_CompoundNight_Boss",    "k_PathwayToTunnel_Part1", "k_SeaPortFirst",
            "k_SeaPortSecond"};
        const int chapters[] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3};
        for (int i = 0; i < 13; ++i) missions += MissionEntry(names[i], chapters[i]);
        // Lands at position 13, after all the chapter missions, and is the only entry with a video
        // and a sprite number. An extraMission follows it at position 14.
        missions += MissionEntry("k_JungleNight_Endless", 0,
                                 "<key>videoName</key><string>intro</string>"
                                 "<key>SpriteNo</key><string>4</string>");
        missions += extraMission;
        UseOwnResources();
        Write("Plists/MissionConfigurations.xml",
              Plist("<key>Missions</key><array>" + missions +
                    "</array><key>Chapters</key><array>"
                    "<dict><key>qualificationStars</key><string>0</string></dict>"
                    "<dict><key>qualificationStars</key><string>20</string></dict>"
                    "<dict><key>qualificationStars</key><string>45</string></dict></array>"
                    "<key>totalChapters</key><string>" +
                    std::to_string(totalChapters) + "</string>"));
    }
    MissionDetails& md() { return MissionDetails::GetInstance(); }
};

TEST_F(MissionDetailsTest, BuildsMissionsAndChaptersFromTheTable) {
    WriteCatalogue();
    ASSERT_EQ(md().missionsList.size(), 14u);
    ASSERT_EQ(md().chaptersList.size(), 3u);
    EXPECT_EQ(md().chaptersList[0].size(), 6u);
    EXPECT_EQ(md().chaptersList[1].size(), 5u);
    EXPECT_EQ(md().chaptersList[2].size(), 2u);
    // Both lists share one record, so a change made through a chapter is seen in missionsList too.
    EXPECT_EQ(md().chaptersList[1][0], md().missionsList[6]);  // the same record
    EXPECT_EQ(md().starsQualificationsList, (std::vector<int>{0, 20, 45}));
    EXPECT_EQ(md().totalChapters, 3);

    const MissionDetails::Mission& first = *md().missionsList[0];
    EXPECT_EQ(first.enumValue, AllMissions::k_JungleDay_Easy);
    EXPECT_EQ(first.title, "T k_JungleDay_Easy");
    EXPECT_EQ(first.reward, 70);
    EXPECT_EQ(first.playerHealth, 250);
    EXPECT_EQ(first.SpriteNo, 1);  // absent: 1
    EXPECT_EQ(first.videoName, "");
    EXPECT_EQ(first.imageFileName, "SL_01");
    const MissionDetails::Mission& last = *md().missionsList[13];
    EXPECT_EQ(last.missionIndex, 13);
    EXPECT_EQ(last.SpriteNo, 4);
    EXPECT_EQ(last.videoName, "intro");
    // The picture number is not the list position: the record at position 13 uses picture 38.
    EXPECT_EQ(last.imageFileName, "SL_38");
    EXPECT_EQ(last.latLong, first.latLong);  // "GamePlay4" sits where "GamePlay1" does
}

TEST_F(MissionDetailsTest, ChapterAndPositionLookups) {
    WriteCatalogue();
    // Chapter and row both count from 0. Sequence 12 lies past the 6 + 5 missions of the first two
    // chapters, which leaves row 1 of chapter 2. A mission in no chapter and a sequence out of
    // range both give (0, 0), the same answer as for the first mission.
    const struct {
        int     sequence;
        Vector2 chapterAndRow;
    } places[] = {{0, {0, 0}},  {5, {0, 5}},  {6, {1, 0}},  {10, {1, 4}},
                  {12, {2, 1}}, {13, {0, 0}}, {-1, {0, 0}}, {99, {0, 0}}};
    for (const auto& p : places) {
        EXPECT_EQ(md().GetMissionChapterAndIndex(p.sequence), p.chapterAndRow) << p.sequence;
    }
    // The reverse lookup adds the sizes of the earlier chapters to the index: 6 + 5 + 1 = 12 for
    // (2, 1). Chapters beyond the last add nothing, so 3 and 9 both give 13.
    const struct {
        int chapter, index, sequence;
    } sequences[] = {{0, 4, 4}, {1, 0, 6}, {2, 1, 12}, {3, 0, 13}, {9, 0, 13}};
    for (const auto& s : sequences) {
        EXPECT_EQ(md().GetSequenceNumber(s.chapter, s.index), s.sequence)
            << s.chapter << "," << s.index;
    }
    // Numbers count from 1, one more than the list position, and -1 means that the mission is not
    // listed.
    const struct {
        AllMissions mission;
        int         number;
    } numbers[] = {{AllMissions::k_JungleDay_Easy, 1},
                   {AllMissions::k_PathwayToTunnel_Part1, 3},  // listed twice: the first
                   {AllMissions::k_JungleNight_Endless, 14},
                   {AllMissions::k_SeaPortNight_Escape, -1},
                   {AllMissions::k_None, -1}};
    for (const auto& n : numbers) {
        EXPECT_EQ(md().GetMissionNumberFromEnum(n.mission), n.number)
            << GameState::NameOf(n.mission);
    }
    EXPECT_EQ(md().MissionAt(-1), nullptr);
    EXPECT_EQ(md().MissionAt(14), nullptr);
    EXPECT_EQ(md().MissionAt(13), md().missionsList[13].get());
}

TEST_F(MissionDetailsTest, PictureNamesAndMapPositions) {
    // A number below 10 gets a 0 in front, which turns -1 into "SL_0-1". Different missions can
    // share a place: 10 and 11 do, as do 1 and 38, and -1 gets that last place too.
    const struct {
        int         mission;
        const char* file;
        const char* place;
    } cases[] = {
        {5, "SL_05", "32\u00B0 51\" N, 69\u00B0 55\" E"},
        {10, "SL_10", "32\u00B0 22\" N, 69\u00B0 21\" E"},
        {-1, "SL_0-1", "32\u00B0 32\" N, 69\u00B0 42\" E"},
        {1, "SL_01", "32\u00B0 32\" N, 69\u00B0 42\" E"},
        {3, "SL_03", "32\u00B0 41\" N, 69\u00B0 18\" E"},
        {25, "SL_25", "25\u00B0 41\" N, 59\u00B0 18\" E"},
        {11, "SL_11", "32\u00B0 22\" N, 69\u00B0 21\" E"},
        {38, "SL_38", "32\u00B0 32\" N, 69\u00B0 42\" E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(md().GetFileName(c.mission), c.file) << c.mission;
        EXPECT_EQ(md().GetLatLong(c.mission), c.place) << c.mission;
    }
}

TEST_F(MissionDetailsTest, DamagedEntriesAreLoggedAndKeepTheirPlace) {
    // Five faults in one entry: an unknown name, no Description, a reward that is not a number, a
    // health given as an integer element and a chapter past the last. The entry must still take
    // position 14, or the numbers of later missions would shift.
    WriteCatalogue(
        "<dict><key>enumValue</key><string>k_Moon</string>"
        "<key>Title</key><string>Moon</string><key>reward</key><string>lots</string>"
        "<key>playerHealth</key><integer>300</integer>"
        "<key>chapter</key><string>7</string></dict>");
    LogCapture log;
    ASSERT_EQ(md().missionsList.size(), 15u);
    const MissionDetails::Mission& bad = *md().missionsList[14];
    EXPECT_EQ(bad.enumValue, AllMissions::k_None);
    EXPECT_EQ(bad.title, "Moon");
    EXPECT_EQ(bad.description, "");
    EXPECT_EQ(bad.reward, 0);
    EXPECT_EQ(bad.playerHealth, 300);  // any scalar reads as text
    EXPECT_EQ(bad.chapter, 7);
    // The record keeps its chapter 7 but joins no chapter list, so the lookup gives the not-found
    // answer.
    EXPECT_EQ(md().GetMissionChapterAndIndex(14), Vector2(0, 0));
    EXPECT_TRUE(log.Contains("mission 14 names \"k_Moon\""));
    EXPECT_TRUE(log.Contains("mission 14 has no \"Description\""));
    EXPECT_TRUE(log.Contains("\"reward\" = \"lots\""));
    EXPECT_TRUE(log.Contains("chapter 7, beyond the 3 chapters"));
}

TEST_F(MissionDetailsTest, BrokenTablesLeaveAnEmptyCatalogue) {
    const struct {
        const char* name;
        std::string text;
        const char* logged;
    } cases[] = {
        {"missing", "", "no such resource"},
        {"malformed", "<plist version=\"1.0\"><dict><key>Missions</key>", "not well-formed XML"},
        {"wrong version", "<plist version=\"0.9\"><dict/></plist>", "not \"1.0\""},
        {"huge chapter count", Plist("<key>totalChapters</key><string>100000000</string>"),
         "outside 0..100"},
    };
    for (const auto& c : cases) {
        // Drops the catalogue built by the previous case, so that md() reads the table again.
        Engine::Reset();
        UseOwnResources();
        // The folder name depends only on the process and the test, so the file of the previous
        // case is still there. The cache is cleared separately below because the missing case
        // skips Write, which would otherwise do it.
        std::filesystem::remove(root_ / "Plists/MissionConfigurations.xml");
        if (!c.text.empty()) Write("Plists/MissionConfigurations.xml", c.text);
        Resources::ClearCache();
        LogCapture log;
        EXPECT_TRUE(md().missionsList.empty()) << c.name;
        EXPECT_TRUE(md().chaptersList.empty()) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        EXPECT_EQ(md().GetMissionNumberFromEnum(AllMissions::k_JungleDay_Easy), -1) << c.name;
        EXPECT_EQ(md().GetMissionChapterAndIndex(0), Vector2(0, 0)) << c.name;
        // With no chapters there is nothing to add, so the index 2 comes back unchanged.
        EXPECT_EQ(md().GetSequenceNumber(1, 2), 2) << c.name;
    }
}

}  // namespace
