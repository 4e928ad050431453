/*
 * Fills a tournament row and passes a press of its claim button on to the tournament screen.
 * PopulateTextItems hides the button each time, so EnableClaimButton has to be called after it.
 */
#include "web/LeaderBoardEntryTournament.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "web/LeaderBoardEntry.h"
#include "web/TournamentManager.h"
#include "web/WebReplies.h"

REGISTER_COMPONENT(LeaderBoardEntryTournament) {
    using E = LeaderBoardEntryTournament;
    type.Field("rankText", &E::rankText)
        .Field("nameText", &E::nameText)
        .Field("scoreText", &E::scoreText)
        .Field("topPositions", &E::topPositions)
        .Field("claimButton", &E::claimButton)
        .Method("EnableClaimButton", &E::EnableClaimButton)
        .Method("Claim", &E::Claim);
}

void LeaderBoardEntryTournament::PopulateTextItems(std::string rank, std::string name,
                                                   std::string score) {
    // A row can be filled again, so the badge of its former rank is taken off first.
    for (const Ref<GameObject>& badge : topPositions)
        if (badge) badge->SetActive(false);
    // Read before the next line moves the text out of rank.
    const std::optional<std::int32_t> r = webreply::ReadInt32(rank);
    if (rankText) rankText->text = std::move(rank);
    if (nameText) nameText->text = LeaderBoardEntry::ShortName(name);
    if (scoreText) scoreText->text = std::move(score);
    // Ranks count from 1 and badges from 0: rank 1 shows badge 0, while rank 4 with three badges,
    // or a rank that is no number, shows none.
    if (r && *r >= 1 && static_cast<std::size_t>(*r) <= topPositions.size()) {
        if (const Ref<GameObject>& badge = topPositions[static_cast<std::size_t>(*r - 1)])
            badge->SetActive(true);
    }
    if (claimButton) claimButton->SetActive(false);
}

void LeaderBoardEntryTournament::EnableClaimButton() {
    if (claimButton) claimButton->SetActive(true);
}

void LeaderBoardEntryTournament::Claim() {
    // Hidden before the claim is passed on, even if no tournament screen exists.
    if (claimButton) claimButton->SetActive(false);
    if (Ref<TournamentManager> tournament = TournamentManager::instance)
        tournament->Claim();
    else
        Log::Warning("LeaderBoardEntryTournament on '{}': no tournament screen to claim from",
                     name());
}
