#pragma once
// The download of a mission's two content bundles for the menu's download panel. Only the two
// calls of mission selection are declared: the build downloads nothing, so a start only logs and
// the panel's close abandons the download (no mission stays chosen).

#include <string>

#include "engine/core/Component.h"

class ZOR_DownloadingScreen : public Behaviour {
    COMPONENT(ZOR_DownloadingScreen, Behaviour)
  public:
    void DownloadScene(const std::string& file);  // file: the mission's scene name
    void DownloadFailed();
};
