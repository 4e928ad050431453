/*
 * Counts mission starts and the distinct missions among them, and puts a duration into a labelled
 * time window. Awake decides whether this run is tracked: only then is instance set and the object
 * kept across scene loads, so users of instance must expect it to be empty.
 */
#include "core/TimeEvents.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"

REGISTER_COMPONENT(TimeEvents) {
    type.Field("allMissions", &TimeEvents::allMissions)
        .Field("missions", &TimeEvents::missions)
        .Field("uniqueMissions", &TimeEvents::uniqueMissions)
        .Field("shouldReportEvents", &TimeEvents::shouldReportEvents)
        .Field("time", &TimeEvents::time)
        .Method("AddMissionNum", &TimeEvents::AddMissionNum)
        .Method("ReportEvents", &TimeEvents::ReportEvents);
}

void TimeEvents::Awake() {
    // Only a first run is tracked: the statistics manager's seeding sets the flag after this.
    if (PlayerPrefs::GetInt("firstTimeLoaded", 0) != 0) {
        Log::Info("Already firstTimeLoaded");
        return;
    }
    instance = this;
    // The counts live in this component alone and are not stored, so the object has to outlast the
    // scene it woke in.
    DontDestroyOnLoad(gameObject());
    shouldReportEvents = true;
}

// Starting missions 3, 3 and 5 gives missions = 3 and uniqueMissions = 2, with allMissions holding
// 3 and 5.
void TimeEvents::AddMissionNum(int missionNumber) {
    if (std::find(allMissions.begin(), allMissions.end(), missionNumber) == allMissions.end())
        allMissions.push_back(missionNumber);
    ++missions;
    uniqueMissions = static_cast<int>(allMissions.size());
    Log::Info("Missions Played = {} Unique Missions Played = {}", missions, uniqueMissions);
}

std::string TimeEvents::GetTimeWindow(float seconds) {
    static constexpr struct {
        int         upTo;  // s, inclusive
        const char* window;
    } kWindows[] = {{30, "[10-30]"},    {60, "[31-60]"},    {120, "[61-120]"},
                    {250, "[121-250]"}, {400, "[251-400]"}, {550, "[401-550]"},
                    {700, "[551-700]"}, {900, "[701-900]"}, {1200, "[901-1200]"}};
    // Truncated toward zero; NaN counts as 0 and huge values as above every window.
    const float whole = std::isnan(seconds) ? 0.0f : std::trunc(seconds);
    // The bounds ascend, so the first one not exceeded decides: 30.9 is cut to 30 and gives
    // "[10-30]", 31 gives "[31-60]", and 1201 passes them all.
    for (const auto& w : kWindows) {
        if (whole <= static_cast<float>(w.upTo)) return w.window;
    }
    return "1200+";
}
