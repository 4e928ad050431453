/*
 * Keeps the statistics behind the rate prompts and decides from them whether a prompt may be
 * shown. Instance loads the XML statistics file once; Init must follow, because it sets the
 * conditions without which both gates refuse, and it starts the record afresh for a new game
 * version. CheckConditionsAreMet guards the package's own dialog and
 * CheckConditionsAreMetCustomRate the custom popup; they share one Statistics record but read
 * partly different flags and stamps. The methods that record an event change Statistics in memory
 * and then save the whole file, so a later launch sees the same answers.
 */
#include "services/Ratequill.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/core/Engine.h"
#include "engine/data/XmlTree.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/net/Url.h"
#include "services/ServerManager.h"

namespace Tindlewick {

namespace {

// Taken off the Unix time before a stamp is stored: 1000028800 is kept as 1000000000. Another
// value here would shift the stamps in existing files against the clock.
constexpr std::int64_t kTimeBase = 8 * 3600;  // 1970-01-01 08:00:00 UTC in Unix seconds

constexpr const char* kRoot    = "RatequillStatistics";
constexpr const char* kXsi     = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsd     = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kMetLine = "All conditions are met.";
constexpr const char* kNotSetUp =
    "Can't show a dialog because dialog strings are not configured. "
    "Please drag Tindlewick/Resources/Ratequill/RatequillPrefab to "
    "your scene or set DefaultTextSettings manually.";

// The package, read once per process; a new start of the program (Engine::Reset) reads it again.
struct Package {
    std::unique_ptr<Ratequill> instance;
    bool                       initialised = false;  // Init has counted this launch
};

// A static inside the function is built at first use, so P() does not depend on the order in which
// file-level statics are set up.
Package& P() {
    static Package p;
    return p;
}

// Destroys the Ratequill object too, so a reference from Instance() must not be kept across an
// engine reset.
const int resetHook = EngineHooks::reset().Add([] { P() = Package{}; });

bool Reachable() {
    return Application::internetReachability() != NetworkReachability::NotReachable;
}

// --- The file's values: decimal 32-bit integers and "true"/"false" (also "1"/"0").

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// Accepts the text only if all of it is one number in range: " +12 " reads as 12, while "12a", an
// empty text and 2147483648 fail. A failed read may already have changed out, as "12a" leaves 12
// there, so the caller must drop the value.
bool ReadInt(const std::string& text, std::int32_t& out) {
    const std::string t = Trimmed(text);
    const char*       b = t.data();
    const char*       e = t.data() + t.size();
    // std::from_chars does not take a leading plus sign, so it is stepped over.
    if (b != e && *b == '+') ++b;
    auto [end, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && end == e && b != e;
}

bool ReadBool(const std::string& text, bool& out) {
    const std::string t = Trimmed(text);
    // The comma makes the assignment first and then returns true, meaning "read"; the false case
    // below therefore returns true as well. Case counts: "True" is not accepted.
    if (t == "true" || t == "1") return out = true, true;
    if (t == "false" || t == "0") return out = false, true;
    return false;
}

// Pairs an element name with the member it fills, so that one loop in ReadStatistics serves all
// the integers.
struct IntField {
    const char*  name;
    std::int32_t RatequillStatistics::*member;
};
struct BoolField {
    const char* name;
    bool RatequillStatistics::*member;
};

}  // namespace

// --- The statistics file

std::string Ratequill::WriteStatistics(const RatequillStatistics& s) {
    XmlElement root;
    root.name       = kRoot;
    root.attributes = {{"xmlns:xsi", kXsi}, {"xmlns:xsd", kXsd}};
    const auto b    = [](bool v) { return std::string(v ? "true" : "false"); };
    root.Add("SessionsCount", std::to_string(s.SessionsCount));
    root.Add("CustomEventCount", std::to_string(s.CustomEventCount));
    root.Add("AppInstallAt", std::to_string(s.AppInstallAt));
    root.Add("AppLaunchAt", std::to_string(s.AppLaunchAt));
    root.Add("DialogShownAt", std::to_string(s.DialogShownAt));
    root.Add("DialogIsRejected", b(s.DialogIsRejected));
    root.Add("CustomDialogIsRejected", b(s.CustomDialogIsRejected));
    root.Add("DialogIsRated", b(s.DialogIsRated));
    root.Add("CustomDialogIsRated", b(s.CustomDialogIsRated));
    root.Add("CustomDialogShownAt", std::to_string(s.CustomDialogShownAt));
    // Left out when unset, so that it reads back as unset and not as an empty version.
    if (s.ApplicationVersion) root.Add("ApplicationVersion", *s.ApplicationVersion);
    return Xml::Write(root);
}

// Returns the record, or nothing with the reason in error. One bad value rejects the whole file,
// so a half-read record never reaches the caller. When an element occurs twice, the later one
// wins.
std::optional<RatequillStatistics> Ratequill::ReadStatistics(std::string_view xml,
                                                             std::string&     error) {
    XmlReadResult read = Xml::Read(xml);
    if (!read.root) {
        error = read.error;
        return std::nullopt;
    }
    if (read.root->name != kRoot) {
        error = "the document element is <" + read.root->name + ">, not <" + kRoot + ">";
        return std::nullopt;
    }
    // An element name here must match the one WriteStatistics writes; a mismatch would be ignored
    // silently and the member would keep its default.
    static const IntField ints[] = {
        {"SessionsCount", &RatequillStatistics::SessionsCount},
        {"CustomEventCount", &RatequillStatistics::CustomEventCount},
        {"AppInstallAt", &RatequillStatistics::AppInstallAt},
        {"AppLaunchAt", &RatequillStatistics::AppLaunchAt},
        {"DialogShownAt", &RatequillStatistics::DialogShownAt},
        {"CustomDialogShownAt", &RatequillStatistics::CustomDialogShownAt}};
    static const BoolField bools[] = {
        {"DialogIsRejected", &RatequillStatistics::DialogIsRejected},
        {"CustomDialogIsRejected", &RatequillStatistics::CustomDialogIsRejected},
        {"DialogIsRated", &RatequillStatistics::DialogIsRated},
        {"CustomDialogIsRated", &RatequillStatistics::CustomDialogIsRated}};
    RatequillStatistics s;
    // Elements of other names are ignored; a missing one keeps its default.
    for (const XmlElement& e : read.root->children) {
        bool known = false;
        for (const IntField& f : ints) {
            if (e.name != f.name) continue;
            known = true;
            if (!ReadInt(e.text, s.*f.member)) {
                error = "<" + e.name + "> holds '" + e.text + "', not a 32-bit whole number";
                return std::nullopt;
            }
        }
        for (const BoolField& f : bools) {
            if (e.name != f.name) continue;
            known = true;
            if (!ReadBool(e.text, s.*f.member)) {
                error = "<" + e.name + "> holds '" + e.text + "', not true or false";
                return std::nullopt;
            }
        }
        if (!known && e.name == "ApplicationVersion") s.ApplicationVersion = e.text;
    }
    return s;
}

std::string Ratequill::StatisticsPath() {
    return (Application::persistentDataPath() / FileName).string();
}

// A file that cannot be read gives a default record without a message, as on a first launch; one
// that is read but does not parse is logged first. Either way the next save writes the new record
// in its place.
RatequillStatistics Ratequill::Load() {
    const std::optional<std::string> text = Files::ReadAll(StatisticsPath());
    if (!text) return {};
    std::string error;
    if (std::optional<RatequillStatistics> s = ReadStatistics(*text, error)) return *s;
    Log::Error("Ratequill: the statistics in {} do not read ({}); starting afresh",
               StatisticsPath(), error);
    return {};
}

// A failed write leaves Statistics changed in memory, so the next successful save carries the
// change too.
bool Ratequill::SaveStatistics() {
    if (Files::WriteAtomic(StatisticsPath(), WriteStatistics(Statistics))) return true;
    Log::Error("Ratequill: the statistics were not saved to {}; the previous file stays",
               StatisticsPath());
    return false;
}

// Clears the stored version as well, so the next Init sees a mismatch and sets up the record as
// for a new version.
void Ratequill::ClearStatistics() {
    Statistics = {};
    SaveStatistics();
}

// --- The singleton and its configuration

Ratequill& Ratequill::Instance() {
    // The file is loaded when the object is made, so Statistics is filled before Init; Conditions
    // are not, and the gates stay shut until then.
    Package& p = P();
    if (!p.instance) {
        p.instance.reset(new Ratequill());
        p.instance->Statistics = Load();
    }
    return *p.instance;
}

// Can be called again in one run to change the settings: the session is counted by the first call,
// while the conditions, settings, texts and address are replaced each time, with defaults for
// conditions and settings left out.
void Ratequill::Init(std::string rateUrl, std::optional<RatequillConditions> conditions,
                     std::optional<RatequillTextSettings> textSettings,
                     std::optional<RatequillSettings>     settings) {
    const std::int32_t now = Time();
    // A new version of the game starts every counter, stamp and flag afresh.
    if (Statistics.ApplicationVersion != Application::version()) {
        Statistics                    = {};
        Statistics.ApplicationVersion = Application::version();
    }
    if (Statistics.AppInstallAt <= 0) Statistics.AppInstallAt = now;
    // Set only when empty, like the install stamp, so it marks the first Init of this version and
    // not the latest launch; the custom popup's launch delay counts from there.
    if (Statistics.AppLaunchAt <= 0) Statistics.AppLaunchAt = now;
    // The flag lets one run count one session, and the limit keeps the counter from overflowing.
    if (!P().initialised && Statistics.SessionsCount < std::numeric_limits<std::int32_t>::max())
        Statistics.SessionsCount += 1;
    Conditions          = conditions ? *conditions : RatequillConditions{};
    Settings            = settings ? *settings : RatequillSettings{};
    DefaultTextSettings = std::move(textSettings);
    RateUrl             = std::move(rateUrl);
    SaveStatistics();
    P().initialised = true;
}

// --- The gates. Stamps plus delays are summed in 64 bits, so a large remote value cannot wrap
// around and open a gate.

bool Ratequill::CheckConditionsAreMet() {
    const std::int64_t now = Time();
    if (!Conditions) {
        DebugLog("Conditions are NOT met because Init function is never called.");
        return false;
    }
    const RatequillConditions& c = *Conditions;
    const RatequillStatistics& s = Statistics;
    if (s.DialogIsRejected) {
        DebugLog(
            "Conditions are NOT met because dialog was rejected; DialogIsRejected == true, this "
            "flag will be cleared after new application version is detected.");
        return false;
    }
    if (s.DialogIsRated) {
        DebugLog(
            "Conditions are NOT met because user has already rate the app; DialogIsRated == true, "
            "this flag will be cleared after new application version is detected.");
        return false;
    }
    if (s.SessionsCount < c.MinSessionCount) {
        DebugLog(fmt::format(
            "Conditions.MinSessionCount is NOT met; {} < {}. Session counter increases everytime "
            "Init function is called.",
            s.SessionsCount, c.MinSessionCount));
        return false;
    }
    if (s.CustomEventCount < c.MinCustomEventsCount) {
        DebugLog(fmt::format(
            "Conditions.MinCustomEventsCount is NOT met; {} < {}. Counter increases everytime "
            "IncrementCustomCounter function is called. ",
            s.CustomEventCount, c.MinCustomEventsCount));
        return false;
    }
    // The gate opens in the second that until is reached: installed at 1000 with a delay of 3600
    // gives 4600, so at 4000 there are 600 seconds to wait and at 4600 none.
    if (const std::int64_t until = std::int64_t{s.AppInstallAt} + c.DelayAfterInstallInSeconds;
        until > now) {
        DebugLog(fmt::format(
            "Conditions.DelayAfterInstallInSeconds is NOT met. Need to wait {3} more seconds. "
            "Install time = {0}, Conditions.DelayAfterInstallInSeconds = {1}, now = {2}",
            s.AppInstallAt, c.DelayAfterInstallInSeconds, now, until - now));
        return false;
    }
    // A dialog not yet shown has the stamp 0, so until is the bare cooldown, which for ordinary
    // values is long past.
    if (const std::int64_t until = std::int64_t{s.DialogShownAt} + c.PostponeCooldownInSeconds;
        until > now) {
        DebugLog(fmt::format(
            "Conditions.PostponeCooldownInSeconds is NOT met. Need to wait {3} more seconds. Show "
            "time = {0}, Conditions.PostponeCooldownInSeconds = {1}, now = {2}",
            s.DialogShownAt, c.PostponeCooldownInSeconds, now, until - now));
        return false;
    }
    if (c.RequireInternetConnection && !Reachable()) {
        DebugLog("Conditions.RequireInternetConnection is NOT met.");
        return false;
    }
    DebugLog(kMetLine);
    return true;
}

// Like the other gate, but without the session, event and install conditions. A rejection of the
// package's dialog does not close it, while a rating through that dialog does.
bool Ratequill::CheckConditionsAreMetCustomRate() {
    const std::int64_t now = Time();
    if (!Conditions) {
        DebugLogCustomRate(
            "[CUSTOM RATE] Conditions are NOT met because Init function is never called.");
        return false;
    }
    const RatequillConditions& c = *Conditions;
    const RatequillStatistics& s = Statistics;
    if (s.DialogIsRated) {
        DebugLogCustomRate(
            "[CUSTOM RATE] Conditions are NOT met because user has already rate the app; "
            "DialogIsRated == true, this flag will be cleared after new application version is "
            "detected.");
        return false;
    }
    if (s.CustomDialogIsRated) {
        DebugLogCustomRate(
            "[CUSTOM RATE] Conditions are NOT met because user has already rate the app; "
            "CustomDialogIsRated == true, this flag will be cleared after new application version "
            "is detected.");
        return false;
    }
    // Once a popup has been closed the launch delay no longer applies.
    if (const std::int64_t until = std::int64_t{s.AppLaunchAt} + c.DelayAfterLaunchInSeconds;
        until > now && !s.CustomDialogIsRejected) {
        DebugLogCustomRate(fmt::format(
            "[CUSTOM RATE] Conditions.DelayAfterLaunchInSeconds is not met. Need to wait {3} more "
            "seconds. Launch time = {0}, Conditions.DelayAfterLaunchInSeconds = {1}, now = {2}",
            s.AppLaunchAt, c.DelayAfterLaunchInSeconds, now, until - now));
        return false;
    }
    // The service's day count multiplies the cooldown setting: with 2 days and a setting of 86400
    // the popup waits 172800 seconds after the last close. The factor is widened first so that the
    // product is made in 64 bits.
    const std::int64_t cooldown =
        std::int64_t{ServerManager::nextCustomRateDaysAfter} * c.PostponeCooldownInSeconds;
    if (const std::int64_t until = std::int64_t{s.CustomDialogShownAt} + cooldown; until > now) {
        DebugLogCustomRate(fmt::format(
            "[CUSTOM RATE] Conditions.PostponeCooldownInSeconds is NOT met. Need to wait {3} more "
            "seconds. Show time = {0}, Conditions.PostponeCooldownInSeconds = {1}, now = {2}",
            s.CustomDialogShownAt, cooldown, now, until - now));
        return false;
    }
    if (c.RequireInternetConnection && !Reachable()) {
        DebugLogCustomRate("Conditions.RequireInternetConnection is NOT met.");
        return false;
    }
    // Tested last and without a log line, so with debugging on a failed condition is still named
    // when the custom popup is switched off.
    if (!ServerManager::enableCustomRate) return false;
    DebugLogCustomRate(kMetLine);
    return true;
}

// --- Counters and stamps

void Ratequill::IncrementCustomCounter(std::int32_t value) {
    // Added in 64 bits and then held at the 32-bit limits: 2147483646 plus 5 stays at 2147483647
    // and does not turn negative. A negative value lowers the counter.
    const std::int64_t sum = std::int64_t{Statistics.CustomEventCount} + value;
    Statistics.CustomEventCount =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
    SaveStatistics();
}

void Ratequill::ShowAppReview() {
    if (!CheckConditionsAreMet()) return;
    // Starts the postpone cooldown, so the next check refuses until it has passed.
    Statistics.DialogShownAt = Time();
    SaveStatistics();
}

// Closes the custom popup's gate until a new version clears the record; CheckConditionsAreMet does
// not read this flag.
void Ratequill::CustomRateClicked() {
    Statistics.CustomDialogIsRated = true;
    SaveStatistics();
}

// The rejected flag does not shut the custom gate: it lifts the launch delay, and from then on the
// stamp and its cooldown set the pace.
void Ratequill::SetCustomRateShownTime() {
    Statistics.CustomDialogIsRejected = true;
    Statistics.CustomDialogShownAt    = Time();
    SaveStatistics();
}

// --- The package dialog

void Ratequill::Show() {
    // Without default texts nothing is shown, and the reason appears only when DebugMode is on.
    if (!DefaultTextSettings) return DebugLog(kNotSetUp);
    const RatequillTextSettings& t = *DefaultTextSettings;
    Show(t.Title, t.Message, t.RateButtonTitle, t.PostponeButtonTitle, t.RejectButtonTitle);
}

void Ratequill::Show(const std::string& title, const std::string& message,
                     const std::string& rateButtonTitle, const std::string& postponeButtonTilte,
                     const std::optional<std::string>& rejectButtonTitle) {
    if (!CheckConditionsAreMet()) return;
    // Stamped before the dialog opens, so the cooldown runs whichever button is pressed; this is
    // why the postpone button in ForceShow needs no action of its own.
    Statistics.DialogShownAt = Time();
    SaveStatistics();
    ForceShow(title, message, rateButtonTitle, postponeButtonTilte, rejectButtonTitle);
}

void Ratequill::ForceShow() {
    if (!DefaultTextSettings) return DebugLog(kNotSetUp);
    const RatequillTextSettings& t = *DefaultTextSettings;
    ForceShow(t.Title, t.Message, t.RateButtonTitle, t.PostponeButtonTitle, t.RejectButtonTitle);
}

// Skips the gates and leaves DialogShownAt alone, so a forced dialog does not start the cooldown.
// Its buttons still record a rating or a rejection.
void Ratequill::ForceShow(const std::string& title, const std::string& message,
                          const std::string&                rateButtonTitle,
                          const std::string&                postponeButtonTilte,
                          const std::optional<std::string>& rejectButtonTitle) {
    auto alert                     = std::make_shared<Alert>();
    alert->Title                   = title;
    alert->Message                 = message;
    // The actions look up Instance() and do not capture this, so a button pressed after an engine
    // reset works on the current object.
    alert->PositiveButton          = AlertButton{rateButtonTitle, [] { Instance().GoToRateUrl(); }};
    alert->NeutralButton           = AlertButton{postponeButtonTilte, nullptr};
    alert->PositiveButtonPreferred = true;
    // With no reject title the dialog has no negative button, and the player can only rate or
    // postpone.
    if (rejectButtonTitle && !rejectButtonTitle->empty())
        alert->NegativeButton = AlertButton{*rejectButtonTitle, [] {
                                                Ratequill& r                  = Instance();
                                                r.Statistics.DialogIsRejected = true;
                                                r.SaveStatistics();
                                            }};
    alert->Adapter = AlertAdapter;
    alert->Show();
}

void Ratequill::GoToRateUrl() {
    // Saved before the store opens, since the game may leave the screen and not come back. The
    // flag records the click, not a rating that was really left.
    Statistics.DialogIsRated = true;
    SaveStatistics();
    Application::OpenURL(RateUrl);
}

// --- Helpers

std::int32_t Ratequill::Time() {
    // Stored stamps are 32 bits; the clock wraps as they do.
    return static_cast<std::int32_t>(WallClock::UnixSeconds() - kTimeBase);
}

// Every platform other than the iPhone one gets the Google Play address. The "id" prefix is added
// here, so iTunesAppId is passed without it.
std::string Ratequill::GetStoreUrl(std::string_view iTunesAppId,
                                   std::string_view googlePlayMarketAppBundleId) {
    if (Application::platform() == RuntimePlatform::IPhonePlayer)
        return "https://apps.apple.com/app/id" + Url::Escape(iTunesAppId);
    return "https://play.google.com/store/apps/details?id=" +
           Url::Escape(googlePlayMarketAppBundleId);
}

// The test is made after the caller has built the text, so the formatted messages of the gates are
// composed even when DebugMode is off.
void Ratequill::DebugLog(std::string_view str) const {
    if (DebugMode) Log::Info("Ratequill: {}", str);
}

void Ratequill::DebugLogCustomRate(std::string_view str) const {
    if (DebugMode) Log::Info("Ratequill CustomRate: {}", str);
}

}  // namespace Tindlewick
