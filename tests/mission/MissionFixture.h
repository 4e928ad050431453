/*
 * Builds a populated mission scene on a fresh engine and hands a test the references it needs to
 * inspect it. Build stores the game state and the preferences first, then creates the scene
 * objects, the objectives and finally the controller, so that whatever wakes finds its data in
 * place. The test then steps frames with RunFor and reads the outcome from the public members and
 * the banner helpers. The members are shared by all cases of a test and are assigned again by the
 * next Build, so results must be checked before rebuilding. Options lets a case vary the
 * preferences and the start rotation, or leave out the objectives or the controller's start.
 */
#pragma once
// A mission scene built in code with the objects the mission controller and the objectives look
// up: the player rig, the start transforms (each at its own x), the main and start cameras, the
// music, minimap and weapon light, the two banners, the title label and three objectives with
// labels and tick boxes. Objects get their fields before they wake, as a scene load does.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "core/GameState.h"
#include "core/MissionDetails.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/MiniMap.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "hud/PowerUpNotifier.h"
#include "mission/GameController.h"
#include "mission/ObjectivesManager.h"
#include "mission/StartCamScript.h"
#include "player/PlayerWeapons.h"
#include "tests/engine/core/EngineFixture.h"

using Mission = GameState::AllMissions;
using Gun     = GameState::AllGuns;

// Nothing is in the scene until Build has run; a test must call it before it touches the members
// below.
class MissionTest : public EngineTest {
  public:  // the case tables reach into the scene
    // The start transforms by field name, with the x each stands at.
    static constexpr std::array<std::pair<const char*, float>, 9> kStarts = {{
        {"playerStartPos", 1},
        {"playerStartPosDark", 2},
        {"playerStartPos3", 3},
        {"playerStartPos4", 4},
        {"playerStartPB1", 5},
        {"playerStartPB2", 6},
        {"playerStartPos5Plus[0]", 7},
        {"playerStartPos5Plus[1]", 8},
        {"playerStartPos5Plus[2]", 9},
    }};

    // The defaults describe a plain mission. For the preferences, -1 is kept apart from 0 because
    // 0 is itself a value worth storing.
    struct Options {
        bool        controllerStarts = true;  // false: the controller's start is skipped
        float       startRotation    = 180;
        bool        objectives       = true;
        int         currentLevel     = -1;  // preference; -1: the mission's number (1 for training)
        int         music = -1, minimap = -1;  // preferences; -1: never stored
        // An empty text leaves the catalogue entry as it is.
        std::string video;                     // the video of the catalogue entry of currentLevel
    };

    // A fresh engine, then the scene of a mission; its first frame has not run yet.
    void Build(Mission mission, Options options) {
        Engine::Reset();
        PlayerPrefs::UseMemory();
        auto& game           = GameState::GetInstance();
        game.currentMission  = mission;
        // The flag is derived from the mission so that the two cannot disagree within a case.
        game.isInTutorial    = mission == Mission::k_Tutorial;
        game.primaryWeapon   = Gun::Mp5;
        game.secondaryWeapon = Gun::M1911;
        game.currentWeapon   = Gun::Knife;
        // A given level of 0 or more is stored as it stands; otherwise the mission number is used,
        // raised to at least 1. Mission 5 gives level 5 and mission 0 gives level 1, which keeps
        // the level - 1 index below within the catalogue.
        PlayerPrefs::SetInt("currentLevel", options.currentLevel >= 0
                                                ? options.currentLevel
                                                : std::max(static_cast<int>(mission), 1));
        if (options.music >= 0) PlayerPrefs::SetInt("music", options.music);
        if (options.minimap >= 0) PlayerPrefs::SetInt("minimap", options.minimap);
        if (!options.video.empty()) {
            // Levels count from 1 and the list from 0, so level 5 changes entry 4. A case with a
            // video needs a level from 1 up to the size of the list, or at() throws. The entry is
            // changed in the shared catalogue, not in a copy.
            const int level = PlayerPrefs::GetInt("currentLevel");
            MissionDetails::GetInstance().missionsList.at(level - 1)->videoName = options.video;
        }

        player = GameObject::Create("Player");
        upper  = GameObject::Create("PlayerUpper");
        // Inactive from the outset, so finding it active later means that something has switched
        // it on. The weapon light below begins the same way.
        upper->SetActive(false);
        cam11   = GameObject::Create("CameraHolder");
        weapons = GameObject::Create("Weapons");
        // The holder is there to be called; its own start (the mission's weapon) is off here.
        weapons->AddComponent<PlayerWeapons>()->SetEnabled(false);
        root = GameObject::Create("PlayerRoot");
        // The start transforms all stand at z = 0 with x from 1 to 9. A root still at x = 0, z =
        // 50 has therefore not been moved to any of them.
        root->transform()->SetPosition({0, 0, 50});

        mainCamera      = GameObject::Create("Main Camera");
        mainCamera->tag = "MainCamera";
        mainCamera->AddComponent<Camera>();
        // The first camera carries no number and the others count from 2: index 0 is "StartCam",
        // index 1 is "StartCam2" and index 3 is "StartCam4".
        for (int i = 0; i < 4; ++i) {
            startCams[i] =
                GameObject::Create(i == 0 ? "StartCam" : "StartCam" + std::to_string(i + 1));
            startCams[i]->AddComponent<Camera>();
            startCams[i]->AddComponent<StartCamScript>();
        }
        target1      = GameObject::Create("Target");
        target1->tag = "Target1";
        music1       = GameObject::Create("Music");
        music2       = GameObject::Create("Music2");
        map          = GameObject::Create("Map");
        light        = GameObject::Create("WeaponLight");
        light->SetActive(false);
        // The field name serves as both the map key and the object's name. The lookups further
        // down must spell it exactly as in kStarts, since operator[] on a map adds an empty
        // reference for an unknown key instead of failing.
        for (const auto& [field, x] : kStarts) {
            starts[field] = GameObject::Create(field);
            starts[field]->transform()->SetPosition({x, 0, 0});
        }

        // The objectives come before the controller, so they are already awake by the time it
        // wakes.
        if (options.objectives) BuildObjectives();

        auto controllerObj = GameObject::Create("GameController");
        controllerObj->SetActive(false);
        controller                      = controllerObj->AddComponent<GameController>();
        controller->player              = player;
        controller->playerupper         = upper;
        controller->cam11               = cam11;
        controller->weapon1             = weapons;
        controller->player1             = root;
        controller->playerStartPos      = starts["playerStartPos"]->transform();
        controller->playerStartPosDark  = starts["playerStartPosDark"]->transform();
        controller->playerStartPos3     = starts["playerStartPos3"]->transform();
        controller->playerStartPos4     = starts["playerStartPos4"]->transform();
        // These two fields take the objects themselves, while the other start fields take
        // transforms.
        controller->playerStartPB1      = starts["playerStartPB1"];
        controller->playerStartPB2      = starts["playerStartPB2"];
        controller->playerStartPos5Plus = {starts["playerStartPos5Plus[0]"]->transform(),
                                           starts["playerStartPos5Plus[1]"]->transform(),
                                           starts["playerStartPos5Plus[2]"]->transform()};
        controller->bgmusic             = music1;
        controller->bgmusic2            = music2;
        controller->minimap             = map;
        controller->weaponLight         = light;
        controller->startRotation       = options.startRotation;
        // The component is disabled while its object is still inactive. Doing it after the
        // activation below would come too late to be sure of holding back the start.
        if (!options.controllerStarts) controller->SetEnabled(false);
        controllerObj->SetActive(true);
    }
    void Build(Mission mission) { Build(mission, Options{}); }

    void BuildObjectives() {
        // Both banners have the same shape: a tagged object with the notifier, and a child holding
        // the text. The tag also decides which member receives the notifier at the end of the
        // pass.
        for (const char* tag : {"Objective", "Notification"}) {
            auto banner = GameObject::Create(std::string(tag) + "Banner");
            banner->tag = tag;
            banner->AddComponent<PowerUpNotifier>();
            auto message = GameObject::Create("Message");
            message->transform()->SetParent(banner->transform());
            message->AddComponent<Text>();
            (std::string(tag) == "Objective" ? objectiveBanner : alertBanner) =
                banner->GetComponent<PowerUpNotifier>();
        }
        auto top   = GameObject::Create("Top Content");
        auto title = GameObject::Create("Title");
        title->transform()->SetParent(top->transform());
        titleText = title->AddComponent<Text>();
        miniMap   = GameObject::Create("MiniMap")->AddComponent<MiniMap>();

        auto obj = GameObject::Create("Objectives");
        // Inactive until the three entries are complete, so the manager does not wake with an
        // empty list.
        obj->SetActive(false);
        objectives = obj->AddComponent<ObjectivesManager>();
        objectives->missionObjectives.resize(3);
        for (int i = 0; i < 3; ++i) {
            auto& o     = objectives->missionObjectives[i];
            // Each entry gets a text of its own, so a test can tell whether a shown objective
            // still comes from the scene.
            o.objective = kSceneTexts[i];
            labels[i]   = GameObject::Create("Label" + std::to_string(i))->AddComponent<Text>();
            ticks[i]    = GameObject::Create("Tick" + std::to_string(i))->AddComponent<Toggle>();
            // The labels begin hidden, so a visible one has been shown on purpose; the objects of
            // the tick boxes are left active.
            labels[i]->gameObject()->SetActive(false);
            o.inMapObjective = labels[i];
            o.inMapComplete  = ticks[i];
        }
        obj->SetActive(true);
    }

    static void RunFor(float seconds) {
        // Rounds to whole frames at 60 a second: 0.3 s becomes 18 steps, and anything under half a
        // frame becomes none.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) Engine::Step();
    }

    // The notification banner's text now.
    std::string Alert() const { return alertBanner->GetComponentInChildren<Text>(true)->text; }
    // The true argument includes inactive children, so the text can still be read while the banner
    // is hidden.
    std::string ObjectiveBannerText() const {
        return objectiveBanner->GetComponentInChildren<Text>(true)->text;
    }

    static constexpr std::array<const char*, 3> kSceneTexts = {
        "Scene objective A", "Scene objective B", "Scene objective C"};

    TempResources files_{GAME_RESOURCES_DIR, {"Scenes"}};

    Ref<GameController>                    controller;
    Ref<ObjectivesManager>                 objectives;
    Ref<GameObject>                        player, upper, cam11, weapons, root;
    Ref<GameObject>                        mainCamera, target1, music1, music2, map, light;
    // Index i holds the camera numbered i + 1.
    std::array<Ref<GameObject>, 4>         startCams;
    std::map<std::string, Ref<GameObject>> starts;
    // This and the title, minimap, label and tick members are filled by BuildObjectives, so a case
    // built without objectives must not use them.
    Ref<PowerUpNotifier>                   objectiveBanner, alertBanner;
    Ref<Text>                              titleText;
    Ref<MiniMap>                           miniMap;
    std::array<Ref<Text>, 3>               labels;
    std::array<Ref<Toggle>, 3>             ticks;
};
