// LevelManager: registration, the first frame, chapter and row locks, stars and the canvases.

#include "menus/LevelManager.h"

#include <fmt/format.h>

#include "core/GameState.h"
#include "core/LoadLocalGame.h"
#include "core/MissionDetails.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/localization/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/ChapterButton.h"
#include "menus/GUIManager.h"
#include "menus/MissionScrollerMultiple.h"

namespace {
// Drops the static instance when the engine's reset hooks run, so that no reference to an old
// manager is carried over. The constant exists to make the registration happen during static
// initialization.
const int resetHook = EngineHooks::reset().Add([] { LevelManager::instance = nullptr; });

// Unassigned objects are skipped, so a scene may leave out a canvas or dialogue.
void Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
}  // namespace

REGISTER_COMPONENT(LevelManager) {
    using L = LevelManager;
    type.Field("selectedChapter", &L::selectedChapter)
        .Field("chapterSelected", &L::chapterSelected)
        .Field("missionsCompleted", &L::missionsCompleted)
        .Field("missionsCompletedLegendary", &L::missionsCompletedLegendary)
        .Field("lastSelectedMission", &L::lastSelectedMission)
        .Field("startingLevel", &L::startingLevel)
        .Field("legendarySelected", &L::legendarySelected)
        .Field("btnClick", &L::btnClick)
        .Field("missionMainStatements", &L::missionMainStatements)
        .Field("missionSecStatements", &L::missionSecStatements)
        .Field("missionMainText", &L::missionMainText)
        .Field("missionSecText", &L::missionSecText)
        .Field("tempStatement", &L::tempStatement)
        .Field("setStatement", &L::setStatement)
        .Field("timer", &L::timer)
        .Field("indexSecStatement", &L::indexSecStatement)
        .Field("levelLocks", &L::levelLocks)
        .Field("BtnDescription", &L::BtnDescription)
        .Field("playButtons", &L::playButtons)
        .Field("selectionFrames", &L::selectionFrames)
        .Field("missionErrorNotification", &L::missionErrorNotification)
        .Field("missionErrorText", &L::missionErrorText)
        .Field("missionsCanvas", &L::missionsCanvas)
        .Field("chaptersCanvas", &L::chaptersCanvas)
        .Field("titleText", &L::titleText)
        .Field("chapterButtons", &L::chapterButtons)
        .Field("chapterLockDialogue", &L::chapterLockDialogue)
        .Field("chapterLockText", &L::chapterLockText)
        .Field("chapterLockProgress", &L::chapterLockProgress)
        .Field("chapterLockedWindow", &L::chapterLockedWindow)
        .Field("percentageText", &L::percentageText)
        .Field("fractionText", &L::fractionText)
        .Field("progressIMage", &L::progressIMage)
        .Field("endlessNormalImages", &L::endlessNormalImages)
        .Field("endlessTournamentImages", &L::endlessTournamentImages)
        .Field("downloadPanel", &L::downloadPanel)
        .Field("downloadBar", &L::downloadBar)
        .Field("downloadText", &L::downloadText)
        .Field("downloadTextHeading", &L::downloadTextHeading)
        .Field("errorText", &L::errorText)
        .Field("sceneAssetDownloader", &L::sceneAssetDownloader)
        .Field("missions", &L::missions)
        .Field("missionsText", &L::missionsText)
        .Field("textColorActive", &L::textColorActive)
        .Field("textColorInActive", &L::textColorInActive)
        .Field("levelIndex", &L::levelIndex)
        .Field("levelList", &L::levelList)
        .Field("progressBarLegendary", &L::progressBarLegendary)
        .Method("SelectChapter", &L::SelectChapter)
        .Method("OpenMissionSelection", &L::OpenMissionSelection)
        .Method("OpenChapterSelection", &L::OpenChapterSelection)
        .Method("CheckAndUpdateChapterLockState", &L::CheckAndUpdateChapterLockState)
        .Method("CheckMissionLocksCompletedRewards", &L::CheckMissionLocksCompletedRewards)
        .Method("CalculateAndShowStars", &L::CalculateAndShowStars)
        .Method("ShowWarningChapterWarning", &L::ShowWarningChapterWarning)
        .Method("HideChapterLockWindow", &L::HideChapterLockWindow)
        .Method("EnableChapterLock", &L::EnableChapterLock)
        .Method("DisableChapterLock", &L::DisableChapterLock)
        .Method("TakeToShop", &L::TakeToShop)
        .Method("SwitchToHeroic", &L::SwitchToHeroic)
        .Method("SwitchToLegendary", &L::SwitchToLegendary)
        .Method("CalculateAndShowStarsLegendary", &L::CalculateAndShowStarsLegendary)
        .Method("CheckMissionLocksCompletedRewardsLegendary",
                &L::CheckMissionLocksCompletedRewardsLegendary)
        .Method("ResetMenu", &L::ResetMenu)
        .Method("OpenMissionStatement", &L::OpenMissionStatement)
        .Method("PlayLevel", &L::PlayLevel)
        .Method("LoadRoutine", &L::LoadRoutine)
        .Method("PlayLevelLegendary", &L::PlayLevelLegendary)
        .Method("GunSetup", &L::GunSetup)
        .Method("SetMissionStatement", &L::SetMissionStatement)
        .Method("LockedClicked", &L::LockedClicked)
        .Method("RedLockedOFF", &L::RedLockedOFF)
        .Method("CheckMissionValidity", &L::CheckMissionValidity)
        .Method("EnableMission", &L::EnableMission)
        .Method("DisableMission", &L::DisableMission)
        .Method("TestEnableMissions", &L::TestEnableMissions)
        .Method("BlinkingStatementDash", &L::BlinkingStatementDash)
        .Method("GunSetupLegendary", &L::GunSetupLegendary)
        .Method("LoadRoutineLegendary", &L::LoadRoutineLegendary)
        .Method("DownloadScene", &L::DownloadScene)
        .Method("UpdateDownloadPanel", &L::UpdateDownloadPanel)
        .Method("CloseDownloadPanel", &L::CloseDownloadPanel)
        .Method("CloseDownloadPanelAfterAWhile", &L::CloseDownloadPanelAfterAWhile)
        .Method("CloseDownloadPanelButton", &L::CloseDownloadPanelButton)
        .Method("ShowDownloadError", &L::ShowDownloadError)
        .Method("EnableEndlessNormalImages", &L::EnableEndlessNormalImages)
        .Method("EnableEndlessTornamentImages", &L::EnableEndlessTornamentImages);
}

// --- The first frame

void LevelManager::Start() {
    EnableEndlessNormalImages();
    // The rows have to be loaded before the rest of Start, since SelectChapter, the lock checks
    // and CollectLoadingBars all read the scroller's lists. Without a scroller those steps skip
    // their row work.
    missionScrollerMultiple = GetComponent<MissionScrollerMultiple>();
    if (missionScrollerMultiple)
        missionScrollerMultiple->LoadMissions();
    else
        Log::Warning("LevelManager on '{}': no MissionScrollerMultiple on the object; no rows",
                     name());

    selectedChapter = PlayerPrefs::GetInt("lastSelectedChapter", 0);
    // SelectChapter refuses an index outside the chapters and would then leave the mission canvas
    // unopened, so a bad stored value falls back to chapter 0.
    if (selectedChapter < 0 || selectedChapter >= ChapterCount()) {
        Log::Warning(
            "LevelManager on '{}': stored chapter {} is not one of the {} chapters; "
            "using 0",
            name(), selectedChapter, ChapterCount());
        selectedChapter = 0;
    }
    CheckAndUpdateChapterLockState();
    // This also opens the mission canvas and sets chapterSelected, so the menu starts in the last
    // chapter's missions and not in the chapter list.
    SelectChapter(selectedChapter);
    CollectLoadingBars();
    LoadLocalGame::UnLoadCurrentGame();
    if (GUIManager::instance) btnClick = GUIManager::instance->msnSelect;
    missionsCompleted          = PlayerPrefs::GetInt("MissionsCompleted", 0);
    missionsCompletedLegendary = PlayerPrefs::GetInt("MissionsCompletedLegendary", 0);
    CheckMissionLocksCompletedRewards();
    StartCoroutine(BlinkingStatementDash());

    const int v = missionsCompletedLegendary;
    // GunSetupLegendary gets a zero-based index: 1 completed mission gives 0 and 12 give 11. A
    // count of 13 stays on 11, and with 0 or more than 13 no call is made.
    if (v >= 1 && v <= 12)
        GunSetupLegendary(v - 1);
    else if (v == 13)
        GunSetupLegendary(11);
}

void LevelManager::CollectLoadingBars() {
    // One list per chapter is created even without a scroller, so a valid chapter index also fits
    // progressBar.
    progressBar.assign(static_cast<size_t>(ChapterCount()), {});
    if (!missionScrollerMultiple) return;
    const auto& rows = missionScrollerMultiple->scrollItems;
    // Stops at the shorter of the two lists. A missing row still adds a null entry, which keeps
    // bar and row indexes equal.
    for (size_t c = 0; c < rows.size() && c < progressBar.size(); ++c)
        for (const auto& row : rows[c]) progressBar[c].push_back(row ? row->progressBar : nullptr);
}

void LevelManager::Update() {
    TypeStatement();
}

// --- Stars and chapter locks

int LevelManager::ChapterCount() const {
    return MissionDetails::GetInstance().totalChapters;
}

// Gives 0 for a chapter without a threshold; the progress displays treat that as nothing left to
// earn and show a full bar.
int LevelManager::StarsNeeded(int ch) const {
    const auto& list = MissionDetails::GetInstance().starsQualificationsList;
    return ch >= 0 && static_cast<size_t>(ch) < list.size() ? list[static_cast<size_t>(ch)] : 0;
}

// True means locked. With a threshold of 30, 29 stars in the current mode give true and 30 give
// false. The total belongs to the mode being played, so the same chapter can be open in one mode
// and locked in another.
bool LevelManager::ChapterCheckLockedWarning(int ch) const {
    const auto& list = MissionDetails::GetInstance().starsQualificationsList;
    if (ch < 0 || static_cast<size_t>(ch) >= list.size()) {
        Log::Warning("LevelManager: chapter {} has no star threshold; taken as open", ch);
        return false;
    }
    return GameState::GetInstance().GetTotalStarsForCurrentMode() < StarsNeeded(ch);
}

void LevelManager::CheckAndUpdateChapterLockState() {
    // A button's position in the list is its chapter index. State 1 marks a locked chapter and 0
    // an open one; a button beyond the thresholds is logged and shown as open.
    for (size_t i = 0; i < chapterButtons.size(); ++i)
        if (chapterButtons[i])
            chapterButtons[i]->SetStateNew(ChapterCheckLockedWarning(static_cast<int>(i)) ? 1 : 0);
}

void LevelManager::CheckMissionLocksCompletedRewards() {
    // Can be called before the rows exist, and then leaves missionsCompleted untouched as well.
    if (!missionScrollerMultiple || missionScrollerMultiple->scrollItems.empty()) return;
    // Read afresh because GUIManager::ForceUnlockNextMission changes the stored value and not this
    // field. With 3 completed missions, rows 0 to 3 of the first chapter are open and row 4
    // onwards is locked.
    missionsCompleted            = PlayerPrefs::GetInt("MissionsCompleted", 0);
    const auto&           rows   = missionScrollerMultiple->scrollItems;
    const MissionDetails& detail = MissionDetails::GetInstance();
    // The smaller of the two counts keeps each chapter index used below inside rows.
    const int             total  = std::min(ChapterCount(), static_cast<int>(rows.size()));
    auto                  lock   = [](const Ref<MissionScrollItem>& row, bool locked) {
        if (!row) return;
        if (locked)
            row->LockMission();
        else
            row->UnlockMission();
    };
    // The rows are not empty here, so this stops the case of no chapters in the mission data.
    if (total <= 0) return;
    // Chapter 0 opens row by row with "MissionsCompleted".
    for (size_t i = 0; i < rows[0].size(); ++i)
        lock(rows[0][i], static_cast<int>(i) > missionsCompleted);
    // The middle chapters open by stars, then each row once the mission before it is done.
    for (int c = 1; c <= total - 2; ++c) {
        const auto& chapter = rows[static_cast<size_t>(c)];
        // Worked out once per chapter, since the star total does not change while the rows are
        // visited.
        const bool  short_  = ChapterCheckLockedWarning(c);
        for (size_t r = 0; r < chapter.size(); ++r) {
            // The first row has no earlier mission in its chapter, so the stars alone decide.
            if (r == 0) {
                lock(chapter[r], short_);
                continue;
            }
            // The sequence number counts from 0 and the mission numbers from 1, so a row's
            // sequence number is also the number of the mission before it. A row with sequence
            // number 21 is mission 22 and looks for "MissionUnlockedNumber21".
            const int s = detail.GetSequenceNumber(c, static_cast<int>(r));
            // A set key makes the row follow the star threshold, so it can still be locked. A row
            // whose key is not 1 is not touched here and keeps the state it had.
            if (PlayerPrefs::GetInt("MissionUnlockedNumber" + std::to_string(s), 0) == 1)
                lock(chapter[r], short_);
        }
    }
    // The last chapter follows the star threshold of chapter 2 alone.
    if (total >= 2) {
        const bool short_ = ChapterCheckLockedWarning(2);
        // No mission keys are read for this chapter: its rows open or lock together.
        for (const auto& row : rows[static_cast<size_t>(total - 1)]) lock(row, short_);
    }
}

void LevelManager::CalculateAndShowStars() {
    missionsCompleted = PlayerPrefs::GetInt("MissionsCompleted", 0);
    if (!missionScrollerMultiple) return;
    const MissionDetails& detail = MissionDetails::GetInstance();
    const std::string&    mode   = GameState::GetInstance().currentGameMode;
    const auto&           rows   = missionScrollerMultiple->scrollItems;
    for (size_t c = 0; c < rows.size(); ++c) {
        for (size_t r = 0; r < rows[c].size(); ++r) {
            // Sequence numbers start at 0 while the stored results are numbered from 1, hence the
            // added one.
            const int n = detail.GetSequenceNumber(static_cast<int>(c), static_cast<int>(r)) + 1;
            // The mode is part of the key, so each mode keeps its own stars for the same mission.
            // A mission without a stored result counts as 0 stars.
            const int stars = PlayerPrefs::GetInt("rewards" + mode + std::to_string(n), 0);
            // Each star adds 0.33, so two stars give 0.66 and three give 0.99.
            if (rows[c][r]) rows[c][r]->AssignStars(static_cast<float>(stars) * 0.33f);
        }
    }
}

// --- Canvases

void LevelManager::SelectChapter(int ch) {
    // A refused index leaves the canvases, the selection and the stored chapter as they were.
    if (ch < 0 || ch >= ChapterCount()) {
        Log::Warning("LevelManager on '{}': there is no chapter {}", name(), ch);
        return;
    }
    CheckAndUpdateChapterLockState();
    if (missionScrollerMultiple) {
        const auto& lists = missionScrollerMultiple->scrollTransform;
        // All lists go off before the chosen one goes on, so two chapters never show together. A
        // chapter without a list leaves them all hidden.
        for (const auto& list : lists)
            if (list) list->gameObject()->SetActive(false);
        if (static_cast<size_t>(ch) < lists.size() && lists[static_cast<size_t>(ch)])
            lists[static_cast<size_t>(ch)]->gameObject()->SetActive(true);
    }
    // Has to be set before OpenMissionSelection, which checks the star threshold of
    // selectedChapter and shows its numbers in the lock dialogue.
    selectedChapter = ch;
    PlayerPrefs::SetInt("lastSelectedChapter", ch);
    // Written out at once, because Start of the next menu visit restores the chapter from this
    // value.
    PlayerPrefs::Save();
    OpenMissionSelection();
}

void LevelManager::OpenMissionSelection() {
    Show(missionsCanvas, true);
    Show(chaptersCanvas, false);
    // GUIManager::BackFromMapGui reads this flag: while it is true, Back returns to the chapter
    // list instead of closing the map.
    chapterSelected = true;
    // Progress may have changed since the rows were last shown, so their locks are brought up to
    // date as the canvas opens.
    CheckMissionLocksCompletedRewards();
    if (titleText)
        titleText->text = Localization::ToUpperInvariant(
            GameState::GetInstance().GetLocalizedString("Select Mission"));
    // A chapter short of stars can still be entered; its missions are then shown together with the
    // lock dialogue. The else branch matters too, since the dialogue may still be up from a
    // chapter opened before.
    if (ChapterCheckLockedWarning(selectedChapter))
        EnableChapterLock();
    else
        DisableChapterLock();
}

void LevelManager::OpenChapterSelection() {
    // The stars may have grown while a chapter was open, so the buttons are refreshed before the
    // list appears.
    CheckAndUpdateChapterLockState();
    Show(missionsCanvas, false);
    Show(chaptersCanvas, true);
    // With the flag cleared, the next Back leaves the map for the main panel.
    chapterSelected = false;
    CheckMissionLocksCompletedRewards();
    if (titleText)
        titleText->text = Localization::ToUpperInvariant(
            GameState::GetInstance().GetLocalizedString("Select Chapter"));
    // The dialogue describes the selected chapter's missions, so it goes away with them whether or
    // not the chapter is locked.
    DisableChapterLock();
}

void LevelManager::EnableChapterLock() {
    Show(chapterLockDialogue, true);
    const int stars  = GameState::GetInstance().GetTotalStarsForCurrentMode();
    // Uses the selected chapter, so selectedChapter must be current before the call. With 12 of 30
    // stars the text reads "12 / 30" and the bar is filled to 0.4.
    const int needed = StarsNeeded(selectedChapter);
    if (chapterLockText) chapterLockText->text = fmt::format("{} / {}", stars, needed);
    // A threshold of 0 would mean a division by zero, so such a chapter gets a full bar.
    if (chapterLockProgress)
        chapterLockProgress->SetFillAmount(
            needed > 0 ? static_cast<float>(stars) / static_cast<float>(needed) : 1);
}

void LevelManager::DisableChapterLock() {
    Show(chapterLockDialogue, false);
}

// Fills the separate warning window for the selected chapter; unlike EnableChapterLock it also
// gives a percentage. The window opens whether or not the chapter is locked, so the caller decides
// when the warning is due.
void LevelManager::ShowWarningChapterWarning() {
    const int   stars  = GameState::GetInstance().GetTotalStarsForCurrentMode();
    const int   needed = StarsNeeded(selectedChapter);
    // Held as a percentage and divided by 100 again for the bar: 45 of 60 stars give 75, shown as
    // "75%", "45/60" and a fill of 0.75. Without a threshold it is 100.
    const float p =
        needed > 0 ? static_cast<float>(stars) / static_cast<float>(needed) * 100.0f : 100.0f;
    // The cast cuts the fraction off, so 20 of 30 stars read "66%". The value is not capped: 45 of
    // 30 stars would read "150%".
    if (percentageText) percentageText->text = std::to_string(static_cast<int>(p)) + "%";
    if (fractionText) fractionText->text = fmt::format("{}/{}", stars, needed);
    if (progressIMage) progressIMage->SetFillAmount(p / 100.0f);
    // Opened last, so the window appears with its new numbers already in place.
    Show(chapterLockedWindow, true);
}

void LevelManager::HideChapterLockWindow() {
    Show(chapterLockedWindow, false);
}

void LevelManager::TakeToShop() {
    // Takes the same way as the menu's weapon button, so the shop's walk-through state advances
    // and the map is hidden as usual.
    if (GUIManager::instance) GUIManager::instance->showWeapons();
}
