// LevelManager: the content-download panel and the endless chapter's artwork.

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "menus/LevelManager.h"

namespace {
// An empty reference is skipped, so the panel code also runs with widgets left unset.
void Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
void ShowText(const Ref<Text>& text, bool on) {
    if (text) text->gameObject()->SetActive(on);
}
}  // namespace

void LevelManager::DownloadScene(int index) {
    // An earlier ShowDownloadError may have swapped the progress texts for the error text; this
    // swaps them back.
    ShowText(errorText, false);
    ShowText(downloadText, true);
    ShowText(downloadTextHeading, true);
    Log::Info("index: {}", index);
    if (downloadBar) downloadBar->SetFillAmount(0);
    if (downloadText) downloadText->text = "0% Done";
    Show(downloadPanel, true);
    UpdateDownloadPanel(0);
    if (sceneAssetDownloader)
        sceneAssetDownloader->DownloadScene(GameState::GetInstance().SceneName(index));
    else
        Log::Warning("LevelManager on '{}': no downloader set; nothing downloads", name());
}

void LevelManager::UpdateDownloadPanel(float progress) {
    if (downloadBar) downloadBar->SetFillAmount(progress);
    // progress is a fraction from 0 to 1 and the cast drops what follows the point, so 0.756 reads
    // "75% Done".
    if (downloadText)
        downloadText->text = std::to_string(static_cast<int>(progress * 100)) + "% Done";
}

void LevelManager::CloseDownloadPanel() {
    // The last reported progress may lie below 1, so the bar is filled before the panel stays up
    // for one more second.
    UpdateDownloadPanel(1);
    Invoke("CloseDownloadPanelAfterAWhile", 1);
}

void LevelManager::CloseDownloadPanelAfterAWhile() {
    Show(downloadPanel, false);
    PlayLevel(missionsCompleted);
}

void LevelManager::CloseDownloadPanelButton() {
    Show(downloadPanel, false);
    // Unlike the timed close, this path starts no mission; the downloader is told that the
    // download failed.
    if (sceneAssetDownloader) sceneAssetDownloader->DownloadFailed();
}

void LevelManager::ShowDownloadError(const std::string& err) {
    // The panel's own visibility is left alone; the message takes the place of the two progress
    // texts.
    if (errorText) errorText->text = "Download Error: " + err;
    ShowText(errorText, true);
    ShowText(downloadText, false);
    ShowText(downloadTextHeading, false);
}

void LevelManager::EnableEndlessNormalImages() {
    // Hiding comes first, so an object listed in both sets ends up shown.
    for (const auto& image : endlessTournamentImages) Show(image, false);
    for (const auto& image : endlessNormalImages) Show(image, true);
}

void LevelManager::EnableEndlessTornamentImages() {
    for (const auto& image : endlessNormalImages) Show(image, false);
    for (const auto& image : endlessTournamentImages) Show(image, true);
}
