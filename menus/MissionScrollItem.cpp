/*
 * Keeps a row's widgets in step with one mission: AssignMission binds the mission, fills the row
 * and leaves it locked, so unlocking and stars have to follow it. Texts are translated again
 * whenever the row is enabled, from the mission and the untranslated description kept beside it. A
 * tap reads the lock state left by these calls to choose between opening the mission and a
 * warning.
 */
#include "menus/MissionScrollItem.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/GUIManager.h"
#include "menus/LevelManager.h"
#include "services/ServerManager.h"

REGISTER_COMPONENT(MissionScrollItem) {
    type.Field("missionImage", &MissionScrollItem::missionImage)
        .Field("missionTitle", &MissionScrollItem::missionTitle)
        .Field("missionDescription", &MissionScrollItem::missionDescription)
        .Field("starsImage", &MissionScrollItem::starsImage)
        .Field("progressBar", &MissionScrollItem::progressBar)
        .Field("lockImage", &MissionScrollItem::lockImage)
        .Field("locked", &MissionScrollItem::locked)
        .Field("descriptionTerm", &MissionScrollItem::descriptionTerm)
        .Method("Translate", &MissionScrollItem::Translate)
        .Method("LockMission", &MissionScrollItem::LockMission)
        .Method("UnlockMission", &MissionScrollItem::UnlockMission)
        .Method("AssignStars", &MissionScrollItem::AssignStars)
        .Method("PlayMission", &MissionScrollItem::PlayMission);
}

namespace {
const Color kLockedTint(0.5f, 0.5f, 0.5f, 1);
}  // namespace

// A row can be enabled before it has a mission, and then nothing is touched. Otherwise this picks
// up a changed language each time the row is shown again.
void MissionScrollItem::OnEnable() {
    if (!mission) return;
    if (missionDescription) missionDescription->text = mission->Translate(descriptionTerm);
    if (missionTitle) missionTitle->text = mission->TranslateName(mission->title);
    if (InLastChapter()) HideStars();
}

// A null mission leaves the row as it was. The mission and descriptionTerm must both be set before
// Translate, which reads them. The title goes in untranslated here and is translated by the next
// OnEnable.
void MissionScrollItem::AssignMission(const MissionDetails::MissionRef& m) {
    if (!m) return;
    mission = m;
    Log::Info("m.SpriteNo {}", m->SpriteNo);
    if (missionImage) {
        const std::vector<Sprite>* pictures =
            GUIManager::instance ? &GUIManager::instance->allMapsSprite : nullptr;
        // A picture index outside the menu's pictures leaves the image empty.
        if (pictures && m->SpriteNo >= 0 && static_cast<size_t>(m->SpriteNo) < pictures->size()) {
            missionImage->sprite = (*pictures)[static_cast<size_t>(m->SpriteNo)];
        } else {
            missionImage->sprite = Sprite();
            Log::Warning("MissionScrollItem on '{}': no mission picture {} for {}", name(),
                         m->SpriteNo, MissionName());
        }
    }
    if (missionTitle) missionTitle->text = m->title;
    descriptionTerm = m->description;
    Translate();
    LockMission();
}

void MissionScrollItem::Translate() {
    if (mission && missionDescription)
        missionDescription->text = mission->Translate(descriptionTerm);
}

void MissionScrollItem::LockMission() {
    if (lockImage) lockImage->SetActive(true);
    locked = true;
    if (missionImage) missionImage->color = kLockedTint;
}

// Also shows the description object, which LockMission does not hide.
void MissionScrollItem::UnlockMission() {
    if (lockImage) lockImage->SetActive(false);
    locked = false;
    if (missionDescription) missionDescription->gameObject()->SetActive(true);
    if (missionImage) missionImage->color = Color::white;
}

// In the last chapter the fill is ignored and the stars are hidden instead.
void MissionScrollItem::AssignStars(float fill) {
    if (InLastChapter()) {
        HideStars();
        return;
    }
    if (starsImage) starsImage->SetFillAmount(fill);
}

void MissionScrollItem::PlayMission() {
    // Counts every tap, including taps on a locked row; the first one stores 1.
    PlayerPrefs::SetInt("FirstPlay", PlayerPrefs::GetInt("FirstPlay", 0) + 1);
    Log::Info("PlayMissionCalled: {}", MissionName());
    Ref<LevelManager> levels = LevelManager::instance;
    // Either sign of a lock is enough, so a visible lock image blocks the start even when the flag
    // is false. A locked tap shows the warning only if LevelManager's check on the selected
    // chapter asks for it.
    if (locked || (lockImage && lockImage->activeSelf())) {
        if (levels && levels->ChapterCheckLockedWarning(levels->selectedChapter))
            levels->ShowWarningChapterWarning();
    } else if (mission && levels) {
        Log::Info("PlayMission: {}", MissionName());
        levels->OpenMissionStatement(static_cast<int>(mission->enumValue));
    }
    // Reached on every tap, whether a mission opened, a warning showed or nothing happened.
    if (ServerManager::instance) ServerManager::instance->ShowInterstitialNoRateMe(false);
}

bool MissionScrollItem::InLastChapter() const {
    return mission && mission->chapter == 3;
}

// The frame is the parent of starsImage and is hidden too, so no empty frame remains. No method of
// this class shows either again.
void MissionScrollItem::HideStars() {
    if (!starsImage) return;
    starsImage->gameObject()->SetActive(false);
    if (Ref<Transform> frame = starsImage->transform()->parent())
        frame->gameObject()->SetActive(false);
}

// The fallback text lets PlayMission log a tap on a row that has no mission yet.
std::string MissionScrollItem::MissionName() const {
    return mission ? GameState::NameOf(mission->enumValue) : std::string("no mission");
}
