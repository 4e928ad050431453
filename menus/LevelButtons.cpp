/*
 * Turns the older menu's level buttons into scene loads and gives them their hover look.
 * LevelButtonClicker derives the level from its object's name and the scene from loadcampaign,
 * keeps both up to date, and on a click stores the level before loading the scene. LevelLoader
 * handles no click; it swaps the texture on the image of its parent, found in Start.
 */
#include "menus/LevelButtons.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/NumberText.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RawImage.h"
#include "menus/OlderMenuParts.h"

using namespace menus::older;

REGISTER_COMPONENT(LevelButtonClicker) {
    using L = LevelButtonClicker;
    type.Field("loadcampaign", &L::loadcampaign)
        .Field("levelname", &L::levelname)
        .Field("loadlevel", &L::loadlevel)
        .Field("bgnormalTex", &L::bgnormalTex)
        .Field("bghoverTex", &L::bghoverTex)
        .Field("btnClick", &L::btnClick);
}

REGISTER_COMPONENT(LevelLoader) {
    type.Field("bg", &LevelLoader::bg)
        .Field("bgnormalTex", &LevelLoader::bgnormalTex)
        .Field("bghoverTex", &LevelLoader::bghoverTex);
}

// --- LevelButtonClicker

void LevelButtonClicker::Start() {
    ReadLevel();
}

void LevelButtonClicker::Update() {
    // Read again each frame, so a changed object name or loadcampaign takes effect without a
    // restart.
    ReadLevel();
}

// A button that names no level or no campaign scene keeps its click to the sound.
void LevelButtonClicker::ReadLevel() {
    validCampaign_ = loadcampaign >= 1 && loadcampaign <= 8;
    if (validCampaign_) {
        levelname = "GamePlay" + std::to_string(loadcampaign);
    } else if (!warnedCampaign_) {
        // ReadLevel runs each frame, so the flag limits the error to one log entry per button.
        warnedCampaign_ = true;
        Log::Error(
            "LevelButtonClicker on '{}': loadcampaign {} is outside 1 to 8; a click loads "
            "nothing",
            name(), loadcampaign);
    }
    // Parsed into a local first, so a name that is no number leaves loadlevel at its last good
    // value.
    int level   = 0;
    validLevel_ = NumberText::ParseInt(name(), level);
    if (validLevel_) {
        loadlevel = level;
    } else if (!warnedLevel_) {
        warnedLevel_ = true;
        Log::Error("LevelButtonClicker on '{}': the name is no level number; a click loads nothing",
                   name());
    }
}

void LevelButtonClicker::OnPointerEnter(const PointerEventData&) {
    ShowTexture(*this, bghoverTex, warnedImage_);
}

void LevelButtonClicker::OnPointerExit(const PointerEventData&) {
    ShowTexture(*this, bgnormalTex, warnedImage_);
}

void LevelButtonClicker::OnPointerClick(const PointerEventData&) {
    ClickSound(*this, btnClick, 1, warnedAudio_);
    // The click uses the name and campaign of this moment, not those of the last frame.
    ReadLevel();
    if (!validCampaign_ || !validLevel_) return;
    // Stored before the load, so the mission scene can find the chosen level when it starts.
    PlayerPrefs::SetInt("currentLevel", loadlevel);
    SceneManager::LoadScene(levelname);
}

// --- LevelLoader

void LevelLoader::Start() {
    Ref<Transform> parent = transform()->parent();
    // A button without a parent gets an empty reference.
    bg                    = parent ? parent->GetComponent<RawImage>() : Ref<RawImage>();
}

void LevelLoader::OnPointerEnter(const PointerEventData&) {
    ShowTexture(*this, bg, bghoverTex, warnedImage_);
}

void LevelLoader::OnPointerExit(const PointerEventData&) {
    ShowTexture(*this, bg, bgnormalTex, warnedImage_);
}
