#pragma once
// The loading screen of a mission: it loads the current mission's scene when it starts. It also
// holds the bundle path: copying the mission's two bundles from the streaming data into the
// persistent data folder, starting the local load (core/LoadLocalGame.h) and opening the scene
// found in the loaded scene bundle.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

class ZOR_LoadingScreen : public Behaviour {
    COMPONENT(ZOR_LoadingScreen, Behaviour)
  public:
    int                      counter      = 0;      // index into assetBundleNames
    bool                     isGameLoaded = false;  // set, not read
    std::string              fileName;              // not used
    std::vector<std::string> assetBundleNames;
    bool                     testBundleLocal = true;  // not read

    void OnLoadGameComplete();
    void OnLoadGameFailed();
    void LoadFullGame();  // reached by a timed invocation

    void    AssignAssetBundleNames();
    void    CopyAssetBundles(std::string fileName);
    Routine WriteAssetBundles(std::string fileName);
    void    CopyComplete();  // reached by a timed invocation

    static bool doesFileExist(const std::string& fileName);  // in the persistent data folder
    static void DeleteIfFileExist(const std::string& fileName);
    bool        SaveBytesAsFile(const std::string& path, std::string_view data);

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void NextOrComplete();

    int completeHandler_ = 0, failedHandler_ = 0;
};
