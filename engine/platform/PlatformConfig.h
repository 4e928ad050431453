#pragma once
// Outcomes of the platform services this machine does not have (game services, ads, review,
// remote configuration). Each service reads its outcome here when a call completes, so tests
// and the program's settings decide what the platform answers. Cleared by Engine::Reset.
// One setting is a device fact: "device.reachability" ("none", "carrier" or "wifi") sets the
// device's internet reachability as soon as it is set.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class PlatformConfig {
  public:
    // Keys are "<service>.<outcome>", e.g. "gameServices.signIn"; values are text.
    static void        Set(std::string_view key, std::string_view value);
    static std::string Get(std::string_view key, std::string_view fallback = "");
    // true for "1", "true", "yes", "ok", "success"; false for "0", "false", "no", "fail",
    // "failure"; anything else (with a warning) and an unset key give the fallback.
    static bool GetBool(std::string_view key, bool fallback);
    // A setting that lists one yes or no per use, separated by commas ("fail,fail,success"): the
    // entry at `index`, the last entry for every index past the list. A single value is used for
    // every index.
    static bool GetBoolAt(std::string_view key, int index, bool fallback);
    // A JSON object of keys and values (nested objects join their keys with '.'). A malformed
    // document is logged and changes nothing; false then. An entry nested too deep is logged and
    // left out.
    static bool LoadJson(std::string_view text, std::string_view where);
    // The settings whose keys start with the prefix, keyed by the rest of the key.
    static std::map<std::string, std::string> WithPrefix(std::string_view prefix);
    static void                               Clear();

    // Numbers the calls the platform layers record, so their records can be merged in order.
    static std::uint64_t NextCallOrder();
};
