#pragma once
// The tournament client as the shipped main menu carries it, with tournament-list and scores
// replies written as JSON by the tests and delivered through the request layer's events.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "tests/menus/MenuFixture.h"
#include "web/LeaderBoardEntryTournament.h"
#include "web/TournamentManager.h"
#include "web/TournamentServices.h"

namespace tournamenttest {

using nlohmann::json;
using TM = TournamentManager;

// A listed tournament with every key; tests change what they need.
inline json Tournament(int seqid = 7, bool status = true) {
    return {{"seqid", seqid},
            {"name", "Spring Cup"},
            {"detail", "Two weeks of endless missions"},
            {"rules", "Play_Win"},
            {"citeria", "20,3"},
            {"reward", "100,50,25"},
            {"status", status},
            {"endDate", "2024-05-02 00:00:00"},
            {"thumbPath", ""}};
}

// The list reply around its tournaments.
inline json ListReply(std::vector<json> tournaments, const char* now = "2024-05-01 00:00:00") {
    return {{"tournamentList", tournaments}, {"currentDate", now}};
}

// A scores reply: the rows, then the player's own row last. Each row: name, rank, column value.
struct ScoreRow {
    std::string name;
    json        rank;
    json        value;
};
inline std::string ScoresReply(const std::vector<ScoreRow>& rows, const char* column) {
    json stats = json::array();
    for (const ScoreRow& r : rows)
        stats.push_back({{"user_name", r.name}, {"rank", r.rank}, {column, r.value}});
    return json{{"stats", stats}}.dump();
}

class TournamentTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        PlayerPrefs::SetInt("firstTimeLanguage", 1);
    }

    // The menu and its first frame; the tournament client it carries.
    void Open() {
        OpenMenu();
        t = TM::instance;
        ASSERT_TRUE(t) << "the menu carries the tournament client";
    }

    static void ListArrives(const json& reply) {
        TournamentServices::getTournamentsComplete.Raise(reply.dump());
    }

    // An ended tournament the player joined: its id, reward text and criteria stored as the
    // list reply stores them, and the client's tournament set to it.
    void JoinEnded(const std::string& reward = "100,50,25", const char* criteria = "20,3") {
        json ended       = Tournament(7, false);
        ended["reward"]  = reward;
        ended["citeria"] = criteria;
        PlayerPrefs::SetString(TM::tournamentID, "7");
        ListArrives(ListReply({ended}));
        ASSERT_EQ(t->tID, "7");
        ASSERT_FALSE(t->tActive);
    }

    static std::string TextOf(const Ref<Text>& text) { return text ? text->text : "<none>"; }
    static bool        ParentShown(const Ref<Text>& text) {
               return text && text->transform()->parent()->gameObject()->activeSelf();
    }
    // The list rows under the content, without the player's own row.
    std::vector<Ref<LeaderBoardEntryTournament>> Rows() const {
        std::vector<Ref<LeaderBoardEntryTournament>> rows;
        for (const auto& r :
             t->ScrollContent->GetComponentsInChildren<LeaderBoardEntryTournament>(true))
            if (!(r == t->userEntry)) rows.push_back(r);
        return rows;
    }

    Ref<TM> t;
};

}  // namespace tournamenttest
