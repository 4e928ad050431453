#pragma once
// One row of the web leaderboard panel (GetLeaderboardWebService): rank, name and the value of
// the selected statistic. Names longer than the row holds are cut.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class LeaderBoardEntry : public Behaviour {
    COMPONENT(LeaderBoardEntry, Behaviour)
  public:
    static constexpr std::size_t kMaxNameCharacters = 17;  // longer: 14 characters and "..."

    Ref<Text> rankText, nameText, scoreText;

    void PopulateTextItems(std::string rank, std::string name, std::string score);

    // A name as a row shows it: whole up to 17 characters, else its first 14 and "...".
    static std::string ShortName(std::string_view name);
};
