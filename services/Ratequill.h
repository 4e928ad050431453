#pragma once
// The rate-prompt package: it decides whether the game may ask for a rating now, by the native
// review's gate and the custom popup's gate. Both read the launch and prompt statistics, kept in
// an XML file in the player's data folder, and the thresholds the configuring object
// "RatequillPrefab" sets (RatequillPrefabScript). The package also carries its own rate dialog,
// shown through the alert queue (RatequillAlerts.h); nothing in the game opens it.
// Stamps are whole seconds since 1970-01-01 08:00:00 UTC as 32-bit numbers: stored files hold them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/RatequillAlerts.h"

namespace Tindlewick {

// Counters and stamps of one application version, in the file's order.
struct RatequillStatistics {
    std::int32_t               SessionsCount          = 0;  // configured launches
    std::int32_t               CustomEventCount       = 0;  // native reviews after a mission
    std::int32_t               AppInstallAt           = 0;  // s, first configured launch
    std::int32_t               AppLaunchAt            = 0;  // s, set with AppInstallAt
    std::int32_t               DialogShownAt          = 0;  // s, native review last allowed
    bool                       DialogIsRejected       = false;
    bool                       CustomDialogIsRejected = false;  // a custom popup was closed
    bool                       DialogIsRated          = false;
    bool                       CustomDialogIsRated    = false;  // went to the store from one
    std::int32_t               CustomDialogShownAt    = 0;      // s, custom popup last closed
    std::optional<std::string> ApplicationVersion;

    bool operator==(const RatequillStatistics&) const = default;
};

struct RatequillConditions {
    bool         RequireInternetConnection  = true;   // both gates
    std::int32_t MinSessionCount            = 0;      // native gate
    std::int32_t MinCustomEventsCount       = 0;      // native gate
    std::int32_t DelayAfterInstallInSeconds = 0;      // native gate, after AppInstallAt
    std::int32_t DelayAfterLaunchInSeconds  = 0;      // custom gate, after AppLaunchAt
    std::int32_t PostponeCooldownInSeconds  = 79200;  // native wait; the custom wait's unit
};

// Texts of the package dialog; no reject button without its title.
struct RatequillTextSettings {
    std::string                Title, Message, RateButtonTitle, PostponeButtonTitle;
    std::optional<std::string> RejectButtonTitle;
};

struct RatequillSettings {
    bool UseIOSReview = false;  // read by the iOS branch only
};

class Ratequill {
  public:
    static inline const std::string FileName = "com.tindlewick.ratequill.RatequillStatistics.xml";

    bool                                   DebugMode = false;  // gate messages reach the log
    std::string                            RateUrl;
    std::optional<RatequillConditions>     Conditions;  // none until Init
    RatequillSettings                      Settings;
    RatequillStatistics                    Statistics;
    std::optional<RatequillTextSettings>   DefaultTextSettings;
    std::shared_ptr<IAlertPlatformAdapter> AlertAdapter;  // presenter of the dialog, may be none

    // Made on first use by reading the statistics file; a new start of the program (Engine::Reset)
    // reads it again.
    static Ratequill& Instance();

    // Applies a configuration and counts the launch (once per process); saves.
    void Init(std::string rateUrl, std::optional<RatequillConditions> conditions,
              std::optional<RatequillTextSettings> textSettings,
              std::optional<RatequillSettings>     settings);

    bool CheckConditionsAreMet();            // the native review's gate
    bool CheckConditionsAreMetCustomRate();  // the custom popup's gate

    void IncrementCustomCounter(std::int32_t value);
    void ShowAppReview();  // records the native review as allowed now when its gate holds
    void CustomRateClicked();
    void SetCustomRateShownTime();  // records a custom popup as closed now

    // The package dialog: Show behind the native gate, ForceShow without it.
    void Show();
    void Show(const std::string& title, const std::string& message,
              const std::string& rateButtonTitle, const std::string& postponeButtonTilte,
              const std::optional<std::string>& rejectButtonTitle);
    void ForceShow();
    void ForceShow(const std::string& title, const std::string& message,
                   const std::string& rateButtonTitle, const std::string& postponeButtonTilte,
                   const std::optional<std::string>& rejectButtonTitle);

    void GoToRateUrl();  // counts as rated and opens RateUrl
    void ClearStatistics();
    bool SaveStatistics();

    // Now in whole seconds since 1970-01-01 08:00:00 UTC, from the engine's wall clock.
    static std::int32_t Time();
    static std::string  GetStoreUrl(std::string_view iTunesAppId,
                                    std::string_view googlePlayMarketAppBundleId);
    static std::string  StatisticsPath();

    void DebugLog(std::string_view str) const;
    void DebugLogCustomRate(std::string_view str) const;

    // The statistics as the file holds them, and back; a document that is not a statistics
    // document gives none and why.
    static std::string                        WriteStatistics(const RatequillStatistics& s);
    static std::optional<RatequillStatistics> ReadStatistics(std::string_view xml,
                                                             std::string&     error);

  private:
    Ratequill() = default;
    static RatequillStatistics Load();
};

}  // namespace Tindlewick
