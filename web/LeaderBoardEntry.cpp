/*
 * Fills the three texts of one leaderboard row, shortening the name on the way and skipping a text
 * that the scene leaves unset.
 */
#include "web/LeaderBoardEntry.h"

#include "engine/core/TypeRegistry.h"
#include "web/WebReplies.h"

REGISTER_COMPONENT(LeaderBoardEntry) {
    using E = LeaderBoardEntry;
    type.Field("rankText", &E::rankText)
        .Field("nameText", &E::nameText)
        .Field("scoreText", &E::scoreText);
}

// Counted in characters, so a cut never splits one.
std::string LeaderBoardEntry::ShortName(std::string_view name) {
    if (webreply::Characters(name) <= kMaxNameCharacters) return std::string(name);
    // The dots count towards the limit: a name of 20 characters keeps 14 and gains 3, which makes
    // 17.
    return webreply::FirstCharacters(name, kMaxNameCharacters - 3) + "...";
}

void LeaderBoardEntry::PopulateTextItems(std::string rank, std::string name, std::string score) {
    if (rankText) rankText->text = std::move(rank);
    if (nameText) nameText->text = ShortName(name);
    if (scoreText) scoreText->text = std::move(score);
}
