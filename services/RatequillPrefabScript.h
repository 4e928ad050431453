#pragma once
// The rate-prompt package's configuring object "RatequillPrefab", made by the ads service once
// the remote configuration has arrived. On its first frame, and whenever the ads service asks
// (UpdateRateMeValues), it builds the package's conditions and dialog texts from its values and
// the remote rate keys of ServerManager, and initialises the package. It survives scene loads.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class RatequillPrefabScript : public Behaviour {
    COMPONENT(RatequillPrefabScript, Behaviour)
  public:
    static inline Ref<RatequillPrefabScript> Instance;  // the live copy

    // --- Conditions (hours are turned into whole seconds, rounded up)
    int   minSessionCount           = 0;
    int   minCustomEventsCount      = 0;
    float delayAfterInstallInHours  = 0;  // h; from ServerManager::showRateAfterMinutes
    float delayAfterLaunchInHours   = 0;  // h; from ServerManager::showCustomRateAfter
    float postponeCooldownInHours   = 22;
    bool  requireInternetConnection = true;

    // --- The package dialog's texts and the store
    std::string     title                 = "Like the game?";
    std::string     message               = "Take a moment to rate us!";
    std::string     rateButton            = "Rate";
    std::string     postponeButton        = "Later";
    std::string     rejectButton          = "";  // empty: no reject button
    std::string     appStoreAppId         = "";
    std::string     playMarketAppBundleId = "";  // the running application's identifier
    bool            useIOSReview          = false;
    Ref<GameObject> customUIWindow;            // carries a presenter of the dialog; may be empty
    bool            clearOnStart     = false;  // not read
    bool            logDebugMessages = true;   // not read

    void Configure();  // rebuilds the package's conditions from the current values

  protected:
    void Awake() override;
    void Start() override;
};
