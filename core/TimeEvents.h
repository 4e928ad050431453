#pragma once
// Counts the missions started on a player's first run and how many distinct ones; it is the kept
// instance only when it wakes before the statistics manager's first-run seeding.

#include <string>
#include <vector>

#include "engine/core/Component.h"

class TimeEvents : public Behaviour {
    COMPONENT(TimeEvents, Behaviour)
  public:
    static inline Ref<TimeEvents> instance;  // none outside a first run

    std::vector<int> allMissions;  // distinct mission numbers, in first-start order
    int              missions           = 0;
    int              uniqueMissions     = 0;
    bool             shouldReportEvents = false;
    float            time               = 0;  // s; nothing advances it

    void               AddMissionNum(int missionNumber);
    static std::string GetTimeWindow(float seconds);
    void               ReportEvents() {}

  protected:
    void Awake() override;
};
