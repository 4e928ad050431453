// LevelManager: starting a mission (the loading bar and the intro scene), the statement
// typewriter, the locked-row feedback, the validity check and the older list's steps.

#include "core/GameState.h"
#include "core/MissionDetails.h"
#include "core/TimeEvents.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "menus/LevelManager.h"

using Gun = GameState::AllGuns;

namespace {

// Accepts an empty reference, which lets the result of RedHighlight be passed straight in.
void Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

// The first UTF-8 character of text from byte `at`, whole.
std::string_view CharacterAt(const std::string& text, size_t at) {
    // The lead byte gives the length: 0x41 means one byte, 0xC3 two, 0xE2 three and 0xF0 four. The
    // position must lie inside the text, which TypeStatement checks before it calls.
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t     n    = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence cut off by the end of the text is shortened to the bytes that are left.
    n               = std::min(n, text.size() - at);
    return std::string_view(text).substr(at, n);
}

// Child 1 of a lock object: its red highlight.
Ref<GameObject> RedHighlight(const Ref<GameObject>& lock) {
    // Child indices start at 0, so child 1 needs at least two children; with fewer the result is
    // empty.
    if (!lock || lock->transform()->childCount() < 2) return nullptr;
    return lock->transform()->GetChild(1)->gameObject();
}

}  // namespace

// --- Starting a mission

void LevelManager::OpenMissionStatement(int num) {
    if (lastSelectedMission != -1) return;  // only the first tap of this menu visit counts
    lastSelectedMission = num;
    if (!legendarySelected) PlayLevel(num);
}

void LevelManager::PlayStartSound() {
    // The preference must be exactly 1; one that was never set reads 0 and keeps the start silent.
    if (PlayerPrefs::GetInt("soundfx", 0) != 1 || btnClick.empty()) return;
    if (Ref<AudioSource> source = GetComponent<AudioSource>())
        source->PlayOneShot(AudioClip::Load(btnClick));
}

void LevelManager::PlayLevel(int missionNum) {
    PlayStartSound();
    missionsCompleted = PlayerPrefs::GetInt("MissionsCompleted", 0);
    Log::Info("missionsCompleted: {}", missionsCompleted);
    Log::Info("missionNum: {}", missionNum);
    auto&                 game    = GameState::GetInstance();
    const MissionDetails& details = MissionDetails::GetInstance();
    // An identifier without a catalogue row (the download panel passes a progress count) starts
    // nothing.
    const int num =
        details.GetMissionNumberFromEnum(static_cast<GameState::AllMissions>(missionNum));
    // Catalogue numbers count from 1, and num - 1 serves as an index further down, so this test
    // has to come first.
    if (num < 1) {
        Log::Warning("LevelManager on '{}': mission {} is not in the catalogue; nothing started",
                     name(), missionNum);
        return;
    }
    // Both refusals come before startingLevel is set, so a refused start does not make
    // LockedClicked ignore later taps.
    if (!game.CheckIsGameDownloaded(missionNum)) return;
    startingLevel = true;
    if (TimeEvents::instance) TimeEvents::instance->AddMissionNum(missionNum);
    // Two values describe the mission from here on: the identifier goes into the game state, while
    // the catalogue number picks the title and is stored as "currentLevel".
    game.currentMission      = static_cast<GameState::AllMissions>(missionNum);
    game.currentMissionTitle = details.missionsList[static_cast<size_t>(num - 1)]->title;
    PlayerPrefs::SetInt("currentLevel", num);
    Log::Info("Current Mission = {}", GameState::NameOf(game.currentMission));
    StartCoroutine(LoadRoutine(num));
}

Routine LevelManager::LoadRoutine(int num) {
    // Without a co_await this is a plain function: the bar is looked up at once, and only the
    // returned RunLoadingBar waits between steps. The lookup takes a zero-based number; a result
    // of (2, 3) selects progressBar[2][3].
    const Vector2 at  = MissionDetails::GetInstance().GetMissionChapterAndIndex(num - 1);
    const auto    ch  = static_cast<size_t>(at.x);
    const auto    row = static_cast<size_t>(at.y);
    Ref<Image>    bar;
    // Chapters may differ in length, so the row is tested against its own chapter's list, after
    // the chapter index has passed.
    if (ch < progressBar.size() && row < progressBar[ch].size()) bar = progressBar[ch][row];
    // A missing bar costs only the display; the delay and the scene change still happen.
    if (!bar)
        Log::Warning("LevelManager on '{}': no loading bar for mission number {}", name(), num);
    return RunLoadingBar(bar, num, false);
}

Routine LevelManager::LoadRoutineLegendary(int num) {
    Ref<Image> bar;
    // Number 1 uses element 0; a number outside the list leaves the bar empty, which RunLoadingBar
    // accepts.
    if (num >= 1 && static_cast<size_t>(num) <= progressBarLegendary.size())
        bar = progressBarLegendary[static_cast<size_t>(num - 1)];
    return RunLoadingBar(bar, num, true);
}

// 20 fill steps of 0.05, one every 0.05 s of game time, then the intro scene.
Routine LevelManager::RunLoadingBar(Ref<Image> bar, int num, bool legendary) {
    // The bar is a by-value parameter, so the coroutine keeps its own reference while suspended.
    // Its parent is switched on first because an inactive parent would keep the bar hidden.
    if (bar) {
        if (Ref<Transform> parent = bar->transform()->parent())
            parent->gameObject()->SetActive(true);
    }
    float fill = 0.05f;
    if (bar) bar->SetFillAmount(fill);
    for (;;) {
        co_await WaitForSeconds{0.05f};
        // The test follows the wait, so the last fill stays on screen for one more interval before
        // the scene changes.
        if (!(fill < 1)) break;
        fill += 0.05f;
        if (bar) bar->SetFillAmount(fill);
    }
    // The key is written before the load, so mission number 1 leads to GameIntro once; its later
    // starts, other missions and legendary starts go to MissionIntro.
    if (!legendary && num == 1 && !PlayerPrefs::HasKey("GameIntroDone")) {
        PlayerPrefs::SetInt("GameIntroDone", 1);
        SceneManager::LoadScene("GameIntro");
    } else {
        SceneManager::LoadScene("MissionIntro");
    }
    co_await NextFrame{};
}

// --- Mission statement typewriter

void LevelManager::SetMissionStatement(int num) {
    // Here num is a zero-based index and must fit both lists. The test precedes any change, so a
    // rejected call leaves a statement that is being typed untouched.
    if (num < 0 || static_cast<size_t>(num) >= missionSecStatements.size() ||
        static_cast<size_t>(num) >= missionMainStatements.size()) {
        Log::Warning("LevelManager on '{}': no mission statement {}", name(), num);
        return;
    }
    if (missionSecText) missionSecText->text.clear();
    tempStatement = missionSecStatements[static_cast<size_t>(num)];
    if (missionMainText && missionMainStatements[static_cast<size_t>(num)])
        missionMainText->text = missionMainStatements[static_cast<size_t>(num)]->text;
    // Flag, delay and position are reset together, so a statement still being typed is replaced
    // from its first byte.
    setStatement      = true;
    timer             = 0.1f;
    indexSecStatement = 0;
}

// After 0.1 s one character every 0.05 s; a character is appended whole, never a part of one.
void LevelManager::TypeStatement() {
    if (timer > 0) timer -= Time::deltaTime();
    if (!setStatement || !(timer < 0)) return;
    const auto at = static_cast<size_t>(indexSecStatement);
    // An empty statement ends here, before CharacterAt would read a byte.
    if (at >= tempStatement.size()) {
        setStatement = false;
        return;
    }
    timer                      = 0.05f;
    const std::string_view one = CharacterAt(tempStatement, at);
    if (missionSecText) missionSecText->text += one;
    // The index counts bytes, not characters: after "é" it moves on by 2.
    indexSecStatement += static_cast<int>(one.size());
    if (static_cast<size_t>(indexSecStatement) >= tempStatement.size()) setStatement = false;
}

// --- Locked-row feedback of the older list

void LevelManager::LockedClicked(int num) {
    if (startingLevel) return;
    for (const auto& description : BtnDescription) Show(description, false);
    if (missionSecText) missionSecText->text.clear();
    if (missionMainText) missionMainText->text.clear();
    // Without this the typewriter would go on adding characters to the text just cleared.
    setStatement = false;
    // The old highlight and its pending switch-off go before the new one is lit. After taps at 0 s
    // and 1 s the second highlight lasts until 3.1 s; a timer left over from the first would end
    // it at 2.1 s.
    RedLockedOFF();
    if (num >= 1 && static_cast<size_t>(num) <= levelLocks.size())
        Show(RedHighlight(levelLocks[static_cast<size_t>(num - 1)]), true);
    Invoke("RedLockedOFF", 2.1f);
}

void LevelManager::RedLockedOFF() {
    CancelInvoke("RedLockedOFF");
    for (const auto& lock : levelLocks) Show(RedHighlight(lock), false);
}

// --- Older list and menu steps

bool LevelManager::CheckMissionValidity(int missionNumber) {
    const Gun primary = GameState::GetInstance().primaryWeapon;
    // Mission number 4 is the one with a weapon rule, and any of the three sniper values satisfies
    // it.
    if (missionNumber == 4 && primary != Gun::Sniper && primary != Gun::Sniper_1 &&
        primary != Gun::Sniper_2) {
        if (missionErrorText)
            missionErrorText->text = "Primary weapon must be a Sniper Rifle for this mission";
        Show(missionErrorNotification, true);
        for (const auto& b : playButtons) Show(b, false);
        for (const auto& f : selectionFrames) Show(f, false);
        return false;
    }
    // Passing hides the notification only; play buttons and frames hidden by an earlier refusal
    // are not shown again here.
    Show(missionErrorNotification, false);
    return true;
}

void LevelManager::EnableMission() {
    if (missions) {
        // Button and image are switched as a pair, and DisableMission reverses both along with the
        // text colour.
        if (Ref<Button> b = missions->GetComponent<Button>()) b->interactable = true;
        if (Ref<Image> i = missions->GetComponent<Image>()) i->raycastTarget = true;
    }
    if (missionsText) missionsText->color = textColorActive;
}

void LevelManager::DisableMission() {
    if (missions) {
        if (Ref<Button> b = missions->GetComponent<Button>()) b->interactable = false;
        if (Ref<Image> i = missions->GetComponent<Image>()) i->raycastTarget = false;
    }
    if (missionsText) missionsText->color = textColorInActive;
}

Routine LevelManager::TestEnableMissions() {
    DisableMission();
    // The co_return makes this a coroutine; it ends without waiting once the button is disabled.
    co_return;
}

Routine LevelManager::BlinkingStatementDash() {
    co_await WaitForSeconds{0.33f};
}

void LevelManager::GunSetupLegendary(int num) {
    if (num == 1) {
        // The size becomes an int before the subtraction, so an empty list gives -2 and not a huge
        // unsigned value. With 6 entries, single steps forward stop at 4 and steps back stop at 1.
        if (levelIndex < static_cast<int>(levelList.size()) - 2) ++levelIndex;
    } else if (num == -1) {
        if (levelIndex > 1) --levelIndex;
    } else if (num >= 2) {
        levelIndex += num;
    }
    StartCoroutine(ScrollToNextLegendary(num, 0));
}

Routine LevelManager::ScrollToNextLegendary(int /*num*/, float /*secs*/) {
    co_await WaitForFixedUpdate{};
}
