#pragma once
// One row of the tournament leaderboard (TournamentManager): rank, name and score, a badge for
// each top rank, and on the player's own row the claim button of a won reward.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class LeaderBoardEntryTournament : public Behaviour {
    COMPONENT(LeaderBoardEntryTournament, Behaviour)
  public:
    Ref<Text>                    rankText, nameText, scoreText;
    std::vector<Ref<GameObject>> topPositions;  // one badge per top rank, first rank first
    Ref<GameObject>              claimButton;   // may be absent

    void PopulateTextItems(std::string rank, std::string name, std::string score);
    void EnableClaimButton();
    void Claim();  // the claim button: hides it and claims through the tournament screen
};
