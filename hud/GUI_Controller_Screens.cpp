// The older HUD's immediate-mode pass: the play HUD, then the pause, success and game-over
// screens, each drawn over the previous one. Rectangles are (x, y, width, height) in virtual units
// of the W x H canvas.

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/SceneManager.h"
#include "engine/data/NumberText.h"
#include "engine/math/MathTypes.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "hud/GUI_Controller.h"
#include "hud/Radar.h"
#include "mission/GameController.h"

namespace {

constexpr float kButtonWidth  = 274;
constexpr float kButtonHeight = 80;
constexpr float kButtonX      = 80;

// The active scene again: its document is the one its build index names.
void ReloadActiveScene() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().name());
}

}  // namespace

// Picks the screens from the shared flags and draws them on the scaled canvas. Width and height
// scale separately: a 2048 x 1092 screen gives (2, 1.5, 1), so the picture fills the screen but
// may stretch.
void GUI_Controller::OnGUI() {
    scale                 = Vector3(static_cast<float>(Screen::width()) / originalWidth,
                                    static_cast<float>(Screen::height()) / originalHeight, 1);
    const Matrix4x4 saved = GUI::matrix;
    GUI::matrix           = glm::scale(Matrix4x4(1.0f), scale);
    if (resume) DrawPlay();
    // Tested again instead of using an else, because DrawPlay clears resume when the pause button
    // is hit; the pause screen then appears in the same pass.
    if (!resume) {
        if (pause) DrawPause();
        if (missionSuccess) DrawSuccess();
        if (missionfailed) DrawGameOver();
    }
    // The matrix is shared GUI state, so the saved one goes back for whatever draws next.
    GUI::matrix = saved;
}

void GUI_Controller::DrawPlay() {
    const float W = originalWidth, H = originalHeight;
    // The resume button does not bring the stick back itself; this call does, on the next play
    // pass.
    ShowJoystick(true);
    GUI::DrawTexture(Rect(W - 310, 50, 202, 82), counterbg);
    GUI::Label(Rect(W - 228, 56, 200, 82), std::to_string(KilledAnimals), textstyle);
    GUI::Label(Rect(W - 200, 56, 200, 82), " / " + std::to_string(GameController::enemiesShouldDie),
               textstyle);
    GUI::DrawTexture(Rect(W / 2 - 113, 50, 226, 84), healthbg);
    GUI::Label(Rect(W / 2 - 40, 45, 100, 84), "100 / " + NumberText::Format(health), textstyle);
    GUI::DrawTexture(Rect(W - 140, H / 2.5f - 22, 22, 43), ammobg);
    GUI::Label(Rect(W - 110, H / 2.5f - 15, 100, 50),
               fmt::format("{} / {}", magzenebullets, totalbullets), bulletstyle);
    // While missionfailed is up with resume still true, the first test fails and the button is
    // neither drawn nor tested.
    if (!missionfailed && GUI::Button(Rect(W - 100, 50, 90, 70), "", pausebtnstyle)) {
        ShowJoystick(false);
        Time::SetTimeScale(0);
        pause  = true;
        resume = false;
    }
}

void GUI_Controller::DrawPause() {
    const float H = originalHeight;
    GUI::DrawTexture(Rect(0, 0, originalWidth, H), BG);
    GUI::Label(Rect(90, H / 2 - 265, 300, 100), "Game Paused", titlestyle);
    DrawTip();
    if (EndScreenButton(H / 2 - 110, resumestyle)) {
        Time::SetTimeScale(1);
        pause  = false;
        resume = true;
    }
    RetryButton(H / 2 - 10);
    HomeButton(H / 2 + 90);
}

void GUI_Controller::DrawSuccess() {
    const float H = originalHeight;
    // The next button raises currentLevel, so without this latch a further pass before the scene
    // is replaced could credit the new level as finished too.
    if (adstatus) {
        ShowJoystick(false);
        ApplyCampaignProgress();
        PickTip();
        adstatus = false;
    }
    GUI::DrawTexture(Rect(0, 0, originalWidth, H), BG);
    GUI::Label(Rect(65, H / 2 - 265, 300, 100), "Mission Success", titlestyle);
    DrawTip();
    // From level 19 the button still stores 20; at 20 the first test fails, so no next button is
    // drawn.
    if (PlayerPrefs::GetInt("currentLevel", 0) <= 19 && EndScreenButton(H / 2 - 110, nextstyle)) {
        Time::SetTimeScale(1);
        PlayerPrefs::SetInt("currentLevel", PlayerPrefs::GetInt("currentLevel", 0) + 1);
        ReloadActiveScene();
    }
    RetryButton(H / 2 - 10);
    HomeButton(H / 2 + 90);
}

// Drawn over the success screen when both flags are up; the latch is shared, so only the first
// screen's once-per-end actions run.
void GUI_Controller::DrawGameOver() {
    const float H = originalHeight;
    if (adstatus) {
        ShowJoystick(false);
        PickTip();
        adstatus = false;
    }
    GUI::DrawTexture(Rect(0, 0, originalWidth, H), BG);
    GUI::Label(Rect(100, H / 2 - 265, 300, 100), "Game Over", titlestyle);
    DrawTip();
    RetryButton(H / 2 - 60);
    HomeButton(H / 2 + 60);
}

// Draws the tip chosen by hintno to the right of the buttons: at the default canvas size the label
// starts at (512, 304). Values outside 1 to 5 show hint6, and hint3 starts 10 units further left.
void GUI_Controller::DrawTip() {
    const float W = originalWidth, H = originalHeight;
    const Rect  at(W / 2, H / 2 - 60, 300, 100);
    switch (hintno) {
        case 1:
            GUI::Label(at, hint1, textstyle);
            break;
        case 2:
            GUI::Label(at, hint2, textstyle);
            break;
        case 3:
            GUI::Label(Rect(W / 2 - 10, H / 2 - 60, 300, 100), hint3, textstyle);
            break;
        case 4:
            GUI::Label(at, hint4, textstyle);
            break;
        case 5:
            GUI::Label(at, hint5, textstyle);
            break;
        default:
            GUI::Label(at, hint6, textstyle);
            break;
    }
}

// Gives the end-screen buttons one shape and returns true when clicked. At H = 728 the pause and
// success screens place them at y = 254, 354 and 454, leaving 20 units between them; the game-over
// pair sits at 304 and 424.
bool GUI_Controller::EndScreenButton(float y, const GUIStyle& style) {
    return GUI::Button(Rect(kButtonX, y, kButtonWidth, kButtonHeight), "", style);
}

void GUI_Controller::RetryButton(float y) {
    if (!EndScreenButton(y, retrystyle)) return;
    // The pause screen opens with the time scale at 0, so time is set running again before the
    // scene is loaded.
    Time::SetTimeScale(1);
    ReloadActiveScene();
}

void GUI_Controller::HomeButton(float y) {
    if (!EndScreenButton(y, homestyle)) return;
    Time::SetTimeScale(1);
    // An unset playerRadarScript gives an empty reference, so the menu still loads without a
    // radar.
    Ref<Radar> radar = playerRadarScript ? playerRadarScript->GetComponent<Radar>() : Ref<Radar>();
    if (radar) {
        radar->DestroypreviousRadarPrefabs();
    } else if (!warnedRadar_) {
        warnedRadar_ = true;
        Log::Warning("GUI_Controller on '{}': no radar on playerRadarScript; its markers stay",
                     name());
    }
    SceneManager::LoadScene("Menu 1");
}

// "GamePlay1" to "GamePlay5" keep how far their older campaign has come: finishing the level the
// count points at moves it on by one.
void GUI_Controller::ApplyCampaignProgress() {
    const std::string& scene = SceneManager::GetActiveScene().name();
    for (int n = 1; n <= 5; ++n) {
        if (scene != "GamePlay" + std::to_string(n)) continue;
        const std::string key  = "campaign" + std::to_string(n) + "Completed";
        const int         done = PlayerPrefs::GetInt(key, 0);
        // With 3 stored, finishing level 3 stores 4, while replaying level 1 leaves 3.
        if (PlayerPrefs::GetInt("currentLevel", 0) == done) PlayerPrefs::SetInt(key, done + 1);
        return;
    }
}
