// The per-mission steps at wave changes: one table of what each mission shows, switches and
// holds as its waves advance, the forced wave of mission 19, and the flows of missions 16 and 27
// with their holds and one-time banners.

#include <algorithm>
#include <optional>

#include "enemies/CarAI.h"
#include "engine/audio/AudioHistory.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "hud/GPSIndicator.h"
#include "mission/Checkpoint.h"
#include "mission/LevelSoundManager.h"
#include "mission/WeaponRepository.h"
#include "mission/WeaponRepositoryManager.h"
#include "tests/mission/WavesFixture.h"

namespace {

constexpr const char* kRandom  = "random";  // either of the two random banners
constexpr const char* kAnother = "Another terrorists group spotted. Clear area!";
constexpr const char* kMore    = "More hostile threats in area. Eliminate all!";
constexpr const char* kFollow  = "<color=cyan>Follow the arrow</color>";
constexpr const char* kJump    = "Use <color=cyan>Jump button</color> when needed";
// No wave object or objective has index -1, so the loops that compare an index with an expected
// one match nothing: a case left at this value demands that no goal, marker or objective has the
// state.
constexpr int         kNone    = -1;

// A banner expected `at` s after the change: a text, or objective `objective`'s text.
struct Shown {
    // Null means the text is taken from `objective` when the banner is checked; a text that is set
    // wins over the index. The pointer owns nothing, so a string built at run time must outlive
    // its `Shown`, as the local `unzoom` does in the mission 16 test.
    const char* text;
    float       at;
    int         objective = kNone;
};
// Keeps the index instead of the text because the tables are filled before Start has built the
// mission whose objectives hold the texts.
Shown Objective(int index, float at) {
    return {nullptr, at, index};
}

// Start builds the scene and begins play, ClearWave brings a wave change, and Watch runs the
// frames after it while it writes each new banner with its time into `seen`. SeenAt and
// RandomBannersSeen then read that record, so a test clears `seen` and takes the time just before
// the stretch it wants to measure, and nothing that shows outside Watch is noted.
class GameControllerStepsTest : public WavesTest {
  public:
    // The mission with `waves` waves of one enemy, its seven wave objects (inactive goals with a
    // checkpoint whose marker is a child), the arrow, the level sounds, and the mission's own
    // objects: the shipments of 25, the friendly car of 33 and 36. Play has begun.
    void Start(Mission mission, int waves) {
        // Waves of one enemy keep each change down to a single kill.
        std::vector<int> sizes(static_cast<size_t>(waves), 1);
        PlistValue       list = PlistValue::MakeArray();
        for (int s : sizes) list.array().push_back(Wave(s));
        BuildWaves(mission, list);
        // The table test calls Start once per case on the same fixture; goals left from the case
        // before would shift the indexes that the checks use.
        goals.clear();
        for (int k = 0; k < 7; ++k) {
            auto goal = GameObject::Create("Goal" + std::to_string(k));
            // The renderer, the marker and the goal itself all start off, so whichever is on at
            // the end was switched on during play.
            goal->AddComponent<MeshRenderer>()->SetEnabled(false);
            auto point  = goal->AddComponent<Checkpoint>();
            auto marker = GameObject::Create("Marker" + std::to_string(k));
            marker->SetActive(false);
            point->children = {marker};
            goal->SetActive(false);
            goals.push_back(goal);
        }
        controller->EnableWithWaveNumber = goals;
        auto arrowObj                    = GameObject::Create("GPS");
        arrow                            = arrowObj->AddComponent<GPSIndicator>();
        arrow->player                    = player->transform();
        auto soundObj                    = GameObject::Create("LevelSounds");
        sounds                           = soundObj->AddComponent<LevelSoundManager>();
        sounds->soundEffectSource        = soundObj->AddComponent<AudioSource>();
        // Two names are needed because the table expects the effect at index 1, "Fx1".
        sounds->LevelASoundEffects       = {"Fx0", "Fx1"};
        if (mission == Mission::k_SeaPortFirst) {
            auto managerObj = GameObject::Create("Shipments");
            // The manager's object stays inactive until its list is full, so whatever runs on
            // activation finds all three shipments.
            managerObj->SetActive(false);
            auto manager = managerObj->AddComponent<WeaponRepositoryManager>();
            for (int k = 0; k < 3; ++k)
                manager->weaponObjects.push_back(GameObject::Create("Shipment" + std::to_string(k))
                                                     ->AddComponent<WeaponRepository>());
            managerObj->SetActive(true);
            shipments = manager;
        }
        if (mission == Mission::k_SeaPortNight_CarProtect ||
            mission == Mission::k_SeaPortNight_Escape) {
            auto carObj                                    = GameObject::Create("FriendlyCar");
            carObj->tag                                    = "Car";
            carObj->AddComponent<Rigidbody>()->isKinematic = true;
            car                                            = carObj->AddComponent<CarAI>();
            car->SetEnabled(false);
            // The car starts stopped so that the later check that `stop` is false proves the
            // controller let it drive.
            car->stop = true;
        }
        Engine::Step();
        // The first frame may already have begun the mission and sent the first wave. Both steps
        // are therefore guarded, and neither is run a second time.
        if (!controller->missionBegun) controller->BeginMission(0);
        if (!controller->startEnemySpawn) controller->SpawnMissionEnemies();
        Engine::Step();
        ASSERT_TRUE(controller->missionBegun);
    }

    // Clears the current wave; the advance follows within the frames.
    void ClearWave() {
        // With holdLastWave up, a mission that heeds it stays at its wave even though its enemies
        // are gone, so callers lower the flag first when they want the change.
        KillAll();
        Frames(3);
    }
    // Frames for `seconds`, noting every banner text as it appears.
    void Watch(float seconds) {
        // Counts 60 frames to the second and rounds to the nearest one: 2.5 s gives 150 frames and
        // 16.5 s gives 990.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Engine::Step();
            const std::string text = Alert();
            // A banner is noted in the frame where the text changes, so one that stays up counts
            // once and one that returns after a gap counts again. `last_` survives `seen.clear()`:
            // a banner still showing at that moment is not noted a second time.
            if (!text.empty() && text != last_) seen.push_back({text, Time::time()});
            last_ = text;
        }
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step();
    }
    std::string ObjectiveText(int i) const {
        EXPECT_LT(i, static_cast<int>(objectives->missionObjectives.size()));
        // A missing index is reported by the check above and then answered with a made-up text, so
        // the list is not read past its end and the rest of the test still runs.
        return i < static_cast<int>(objectives->missionObjectives.size())
                   ? objectives->missionObjectives[static_cast<size_t>(i)].objective
                   : std::string("objective ") + std::to_string(i);
    }
    // When `text` first showed at or after `since` (as localized: without its '.'); nullopt when
    // it did not.
    std::optional<float> SeenAt(const std::string& text, float since) const {
        // The record is in order of time, so the first match is the earliest showing. The 0.01 s
        // of slack keeps a banner noted at the very time `since` from being lost to float
        // rounding.
        for (const auto& [shown, at] : seen)
            if (at >= since - 0.01f &&
                (shown == Localized(text) || (text == kRandom && IsRandomBanner(shown))))
                return at;
        return std::nullopt;
    }
    static std::string Localized(std::string text) {
        // Every period goes, not just one at the end: "More hostile threats in area. Eliminate
        // all!" is compared as "More hostile threats in area Eliminate all!". The parameter is a
        // copy, so the caller's text keeps its periods.
        std::erase(text, '.');
        return text;
    }
    static bool IsRandomBanner(const std::string& shown) {
        return shown == Localized(kAnother) || shown == Localized(kMore);
    }
    // Counts showings, not different texts: the same random banner shown twice gives 2.
    int RandomBannersSeen() const {
        return static_cast<int>(std::count_if(
            seen.begin(), seen.end(), [](const auto& s) { return IsRandomBanner(s.first); }));
    }
    // A hidden arrow and an arrow without a target both give the empty reference, so one
    // comparison covers "no arrow".
    Ref<GameObject> ArrowTarget() const {
        return arrow->isActive && arrow->target ? arrow->target->gameObject() : Ref<GameObject>();
    }

    std::vector<Ref<GameObject>>               goals;
    Ref<GPSIndicator>                          arrow;
    // Stays null unless Start built a mission that uses it, and so does `car`; the table test
    // takes a non-null value as the sign to run the matching checks.
    Ref<WeaponRepositoryManager>               shipments;
    Ref<CarAI>                                 car;
    Ref<LevelSoundManager>                     sounds;
    std::vector<std::pair<std::string, float>> seen;  // banner texts as they appeared

  private:
    std::string last_;
};

// Each case plays up to the wave before `into`, clears that one, watches 16.5 s and then compares
// the whole scene with the row. Goals, markers and objectives that the row does not name must be
// off or incomplete, so a step that fires in the wrong mission fails too.
TEST_F(GameControllerStepsTest, EachMissionsStepsAtItsWaveChanges) {
    struct Case {
        int                mission, waves, into;  // the wave just started
        std::vector<Shown> banners = {};          // after the change, none other within 16 s
        // Goals in `off` are switched on before the change and must be inactive after it. They
        // need no check of their own, since each goal missing from `on` is expected to be
        // inactive.
        std::vector<int>   on = {}, off = {};     // wave objects switched
        int                arrow        = kNone;  // the arrow's goal
        int                ticked       = kNone;  // the objective completed
        bool               hold         = false;
        int                markers      = kNone;    // the goal whose checkpoint shows its marker
        int                shownPoint   = kNone;    // the goal whose checkpoint is shown, timed
        float              timer        = 0;        // s
        const char*        sound        = nullptr;  // a level effect played, looped
        bool               soundStopped = false;
    };
    const char* mines   = "Do not step on the land mines!!";
    const char* gunners = "More gunners spotted on radar. Eliminate all!";
    const char* bombers = "More Bombers Approaching. Eliminate all!";
    // Rows are filled by position. {19, 3, 1, {Objective(1, 1), {kFollow, 5}}, {1}, {}, 1, 0,
    // true, 1} means mission 19 with three waves, going into wave 1: objective 1's text at 1 s,
    // the arrow hint at 5 s, goal 1 on, none switched off, the arrow on goal 1, objective 0
    // completed, the hold up and goal 1's marker showing.
    const Case  cases[] = {
         {3, 3, 1, {{mines, 2}}},
         {3, 3, 2, {{kRandom, 2}}},
         {4, 2, 1, {{kRandom, 2}}},
         {6, 2, 1, {{kRandom, 2}}},
         {34, 2, 1, {{kRandom, 2}}},
         {35, 2, 1, {{kRandom, 2}}},
         {7, 3, 1, {}, {}, {0}, kNone, kNone, false, kNone, kNone, 0, "Fx1"},
         {7,
          3,
          2,
          {Objective(2, 2), {kFollow, 6}, {kJump, 15}},
          {2},
          {},
          2,
          1,
          false,
          kNone,
          kNone,
          0,
          nullptr,
          true},
         {9, 4, 1, {}},
         {9, 4, 2, {}, {2}},
         {10, 2, 1, {{kRandom, 2}}},
         {11, 3, 1, {{gunners, 2}}},
         {11, 3, 2, {{kRandom, 2}}},
         {12, 3, 1, {{bombers, 2}}, {0}},
         {12, 3, 2, {}, {0}},
         {17, 2, 1, {{kRandom, 2}}},
         {19, 3, 1, {Objective(1, 1), {kFollow, 5}}, {1}, {}, 1, 0, true, 1},
         {24, 4, 3, {Objective(2, 2), {kFollow, 6}}, {0}, {}, 0, kNone, false, kNone, 0, 140},
         {24, 4, 2, {}},
         {25, 3, 1, {}},
         {33, 2, 1, {{kRandom, 2}}},
         {36, 2, 1, {{kRandom, 2}}},
         {0, 2, 1, {{kRandom, 2}}},
         {1, 2, 1, {{kRandom, 2}}},
         {8, 2, 1, {{kRandom, 2}}},
         {13, 2, 1, {{kRandom, 2}}},
         {14, 2, 1, {{kRandom, 2}}},
         {26, 2, 1, {{kRandom, 2}}},
         {28, 2, 1, {{kRandom, 2}}},
         {29, 2, 1, {{kRandom, 2}}},
         {30, 2, 1, {{kRandom, 2}}},
         {31, 2, 1, {{kRandom, 2}}},
         {32, 2, 1, {{kRandom, 2}}},
         {2, 2, 1, {}},
         {5, 2, 1, {}},
         {15, 2, 1, {}},
         {18, 2, 1, {}},
         {20, 3, 1, {}},
         {21, 2, 1, {}},
         {22, 2, 1, {}},
         {23, 2, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + " into wave " +
                     std::to_string(c.into));
        Start(static_cast<Mission>(c.mission), c.waves);
        for (int k : c.off) goals[static_cast<size_t>(k)]->SetActive(true);
        // For `into` 3 this clears two waves, reaching index 1 and then 2; the third clear, below,
        // is the one measured.
        for (int w = 1; w < c.into; ++w) {
            // A change on the way may have raised the hold, which would keep the next clear from
            // advancing.
            controller->holdLastWave = false;
            ClearWave();
            ASSERT_EQ(controller->currentWaveIndex, w) << "on the way";
            Watch(2.5f);  // what that change delayed has happened
        }
        controller->holdLastWave = false;
        seen.clear();
        LogCapture log;
        const int  effectsBefore = AudioHistory::Count("Fx1");
        ClearWave();
        // Taken after the three frames of ClearWave, so the change itself may lie up to 0.05 s
        // earlier than this time.
        const float changed = Time::time();
        ASSERT_EQ(controller->currentWaveIndex, c.into);
        Watch(16.5f);

        // Banners, each at its time (a banner that meets another shows 0.4 s late); the random
        // one only where expected. The mission's opening banners run beside them.
        std::string all;
        for (const auto& [text, at] : seen)
            all += fmt::format(" \"{}\" at {:.2f};", text, at - changed);
        int randoms = 0;
        for (const Shown& b : c.banners) {
            const std::string text = b.text ? b.text : ObjectiveText(b.objective);
            const auto        at   = SeenAt(text, changed);
            EXPECT_TRUE(at) << "banner \"" << text << "\"; seen:" << all;
            if (at) {
                // The window runs from 0.05 s before the listed time, for the frames ClearWave has
                // used, to 0.45 s after it, for a banner delayed by another. One listed at 2 s may
                // show from 1.95 to 2.45 s.
                EXPECT_NEAR(*at - changed, b.at + 0.2f, 0.25f) << text << "; seen:" << all;
            }
            randoms += text == kRandom;
        }
        EXPECT_EQ(RandomBannersSeen(), randoms) << "seen:" << all;

        for (int k = 0; k < 7; ++k) {
            const bool on = std::find(c.on.begin(), c.on.end(), k) != c.on.end();
            EXPECT_EQ(goals[static_cast<size_t>(k)]->activeSelf(), on) << "goal " << k;
        }
        EXPECT_EQ(ArrowTarget(), c.arrow == kNone ? Ref<GameObject>() : goals[c.arrow]);
        // Completing a second objective fails as well, because each one but `ticked` must still be
        // open.
        for (int i = 0; i < static_cast<int>(objectives->missionObjectives.size()); ++i)
            EXPECT_EQ(objectives->missionObjectives[i].isComplete, i == c.ticked)
                << "objective " << i;
        EXPECT_EQ(controller->holdLastWave, c.hold);
        for (int k = 0; k < 7; ++k) {
            auto point = goals[static_cast<size_t>(k)]->GetComponent<Checkpoint>();
            EXPECT_EQ(point->children[0]->activeSelf(), k == c.markers) << "marker " << k;
            EXPECT_EQ(goals[static_cast<size_t>(k)]->GetComponent<Renderer>()->enabled(),
                      k == c.shownPoint)
                << "checkpoint " << k;
            EXPECT_EQ(point->timerStarted, k == c.shownPoint && c.timer > 0);
            if (k == c.shownPoint) {
                EXPECT_EQ(point->timerLimit, c.timer);
            }
        }
        // The name in `sound` is only tested for null; the count is that of "Fx1", the one effect
        // the table lists.
        EXPECT_EQ(AudioHistory::Count("Fx1") - effectsBefore, c.sound ? 1 : 0) << "effect 1";
        if (c.soundStopped) {
            EXPECT_FALSE(sounds->soundEffectSource->isPlaying());
        }
        if (shipments) {
            // Shipments up to the current wave are out: into wave 1, numbers 0 and 1 are active
            // and number 2 is not.
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(shipments->weaponObjects[k]->gameObject()->activeSelf(), k <= c.into)
                    << "shipment " << k;
        }
        if (car) {
            EXPECT_FALSE(car->stop) << "the car drives on";
            EXPECT_EQ(controller->ai.get(), static_cast<Behaviour*>(car.get()));
            EXPECT_TRUE(log.Contains("HEREEEEE"));
        }
        // The fixture lives through all the cases, so without this reset the next mission would be
        // checked for shipments or a car it does not have.
        shipments = nullptr;
        car       = nullptr;
    }
}

// Mission 19: the goal of wave 2 when its checkpoint forces that wave.
TEST_F(GameControllerStepsTest, Mission19ShowsItsLastGoalWhenWave2IsForced) {
    Start(Mission::k_CompoundNight_Documents, 3);
    ClearWave();
    ASSERT_EQ(controller->currentWaveIndex, 1);
    ASSERT_TRUE(controller->holdLastWave);
    // Wave 1 shows its own banners at 1 s and 5 s; six seconds let both pass, so the arrow hint
    // found later belongs to wave 2.
    Watch(6);
    seen.clear();
    const float forced = Time::time();
    // The enemy of wave 1 is still alive and the hold is up: the forced change waits for neither.
    controller->ForceNextWave(2);
    Watch(5);
    EXPECT_TRUE(goals[2]->activeSelf());
    EXPECT_EQ(ArrowTarget(), goals[2]);
    EXPECT_TRUE(objectives->missionObjectives[1].isComplete);
    for (const Shown& b : {Objective(2, 1), Shown{kFollow, 4}}) {
        const std::string text = b.text ? b.text : ObjectiveText(b.objective);
        const auto        at   = SeenAt(text, forced);
        ASSERT_TRUE(at) << text;
        EXPECT_NEAR(*at - forced, b.at + 0.2f, 0.25f) << text;
    }
}

// Mission 16: wave 2 cleared under the hold shows the goal and its hints once and lets the
// player walk; the release starts wave 3 and stops the player again.
TEST_F(GameControllerStepsTest, Mission16LetsThePlayerWalkToItsGoalOnce) {
    Start(Mission::k_JungleDaySniper_Legendary, 4);
    EXPECT_TRUE(controller->disablePlayerMovement) << "from the begin";
    ClearWave();
    ClearWave();
    ASSERT_EQ(controller->currentWaveIndex, 2);
    ASSERT_TRUE(controller->holdLastWave);
    Watch(6);
    seen.clear();
    LogCapture  log;
    const float held = Time::time();
    // The hold is up, so this clear does not change the wave; it starts the walk to the goal
    // instead.
    ClearWave();
    // The last hint comes at 16 s, and the seconds beyond it give a repeated banner time to show
    // and be counted.
    Watch(20);
    EXPECT_EQ(controller->currentWaveIndex, 2) << "held";
    EXPECT_TRUE(goals[2]->activeSelf());
    EXPECT_EQ(ArrowTarget(), goals[2]);
    EXPECT_FALSE(controller->disablePlayerMovement);
    const std::string unzoom =
        "<color=cyan>Un-Zoom</color> your Gun (if zoomed), then <color=cyan>Move & "
        "Follow</color> the Arrow";
    for (const Shown& b : {Objective(1, 0.25f), Shown{unzoom.c_str(), 4},
                           Shown{"<color=cyan>Follow the Arrow</color>", 12}, Shown{kJump, 16}}) {
        const std::string text = b.text ? b.text : ObjectiveText(b.objective);
        const auto        at   = SeenAt(text, held);
        ASSERT_TRUE(at) << text;
        EXPECT_NEAR(*at - held, b.at + 0.2f, 0.25f) << text;
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                                [&](const auto& s) { return s.first == Localized(text); }),
                  1)
            << "once: " << text;
    }
    const auto lines = [&](const char* text) {
        // Compares the whole line, since a search for "1" inside the lines would also find longer
        // messages holding that digit.
        return std::count_if(log.Lines().begin(), log.Lines().end(),
                             [&](const auto& line) { return line.text == text; });
    };
    EXPECT_EQ(lines("1"), 1);

    seen.clear();
    const float released     = Time::time();
    // Wave 2 is already cleared, so lowering the flag is enough to start wave 3 without another
    // kill.
    controller->holdLastWave = false;
    Watch(3);
    EXPECT_EQ(controller->currentWaveIndex, 3);
    EXPECT_EQ(lines("2"), 1);
    EXPECT_FALSE(goals[2]->activeSelf());
    EXPECT_TRUE(controller->disablePlayerMovement);
    EXPECT_FALSE(ArrowTarget());
    const auto at = SeenAt(ObjectiveText(0), released);
    ASSERT_TRUE(at);
    // A banner due at 1 s, with the same margin as in the table: 0.95 to 1.45 s.
    EXPECT_NEAR(*at - released, 1.2f, 0.25f);
}

// Mission 27 with three waves: wave 1 switches on its packages and holds; clearing it shows the
// held objective once; the release starts the last wave with its goal.
TEST_F(GameControllerStepsTest, Mission27HoldsItsLastWaveForThePackages) {
    Start(Mission::k_SeaPortCollection, 3);
    ClearWave();
    ASSERT_EQ(controller->currentWaveIndex, 1);
    EXPECT_TRUE(goals[1]->activeSelf());
    EXPECT_TRUE(controller->holdLastWave);
    // Leaves time for the banners of the change into wave 1 to pass, so that what is noted next
    // comes from clearing it.
    Watch(8);
    seen.clear();
    const float cleared = Time::time();
    ClearWave();
    // Much longer than the 1.2 s the banner needs, so the count of one below also shows that the
    // waiting gate does not raise it again.
    Watch(6);
    EXPECT_EQ(controller->currentWaveIndex, 1) << "held";
    const std::string heldText = ObjectiveText(0);
    const auto        at       = SeenAt(heldText, cleared);
    ASSERT_TRUE(at);
    EXPECT_NEAR(*at - cleared, 1.2f, 0.25f);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                            [&](const auto& s) { return s.first == Localized(heldText); }),
              1);

    seen.clear();
    const float released     = Time::time();
    controller->holdLastWave = false;
    // The arrow hint of the last wave is due at 7 s and may show until 7.45 s.
    Watch(8);
    EXPECT_EQ(controller->currentWaveIndex, 2);
    EXPECT_TRUE(goals[2]->activeSelf());
    EXPECT_EQ(ArrowTarget(), goals[2]);
    EXPECT_TRUE(controller->callOnce);
    for (const Shown& b : {Objective(1, 2), Shown{kFollow, 7}}) {
        const std::string text  = b.text ? b.text : ObjectiveText(b.objective);
        const auto        shown = SeenAt(text, released);
        ASSERT_TRUE(shown) << text;
        EXPECT_NEAR(*shown - released, b.at + 0.2f, 0.25f) << text;
    }
    EXPECT_FALSE(SeenAt(heldText, released)) << "the held banner shows once";
}

}  // namespace
