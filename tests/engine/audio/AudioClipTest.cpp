// The clip index: lengths by name, bad entries and unknown names.

#include "engine/io/Resources.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/io/IoTestSupport.h"

namespace {

// Gives each test a directory of its own to serve as the resource root, so it can write its own
// clip index.
class AudioClipTest : public AudioTest {
  protected:
    TempDir dir_;
};

TEST_F(AudioClipTest, IndexGivesLengthsAndLogsEveryBadEntry) {
    // Entries are counted from 0 in the messages: 0 and 1 are good, 2 lacks a name, 3 has a
    // negative length and 4 is a repeat. The first "Sounds/Shot" stands, so its length is 0.4 and
    // not 9.
    WriteFile(dir_ / "Audio/Clips.json", R"([
        {"name": "Sounds/Shot", "length": 0.4},
        {"name": "Music/Theme", "length": 95},
        {"length": 1},
        {"name": "Sounds/Bad", "length": -1},
        {"name": "Sounds/Shot", "length": 9}])");
    Resources::SetRoot(dir_.Path());
    LogCapture log;
    struct Case {
        const char* name;
        float       length;
    };
    const Case cases[] = {{"Sounds/Shot", 0.4f}, {"Music/Theme", 95}, {"Sounds/Bad", 0}};
    for (const Case& c : cases) {
        Ref<AudioClip> clip = AudioClip::Load(c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->name, c.name);
        EXPECT_FLOAT_EQ(clip->length, c.length) << c.name;
        EXPECT_EQ(AudioClip::Load(c.name), clip) << c.name << ": one object per name";
    }
    EXPECT_TRUE(log.Contains("entry 2 has no \"name\""));
    EXPECT_TRUE(log.Contains("entry 3 ('Sounds/Bad')"));
    EXPECT_TRUE(log.Contains("entry 4 repeats the clip 'Sounds/Shot'"));
    EXPECT_EQ(log.Count("'Sounds/Bad' is not in Audio/Clips"), 1);  // once, though loaded twice
    // The names come sorted. "Sounds/Bad" is absent although Load has made a clip of length 0 for
    // it.
    EXPECT_EQ(AudioClip::IndexNames(), (std::vector<std::string>{"Music/Theme", "Sounds/Shot"}));
    // An empty name gives a null Ref, unlike an unknown name, which gives a silent clip.
    EXPECT_FALSE(AudioClip::Load(""));
}

TEST_F(AudioClipTest, BrokenIndexLeavesNoClipsAndTheShippedOneReads) {
    WriteFile(dir_ / "Audio/Clips.json", R"({"name": "not a list"})");
    Resources::SetRoot(dir_.Path());
    LogCapture log;
    EXPECT_FLOAT_EQ(AudioClip::Load("Sounds/Shot")->length, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    // Drops the error expected above, so what is checked next comes from the shipped index alone.
    log.Clear();
    Resources::SetRoot(GAME_RESOURCES_DIR);  // a new root reads its own index
    AudioClip::IndexNames();
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
