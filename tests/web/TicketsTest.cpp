// The ticket booking model and its request facade, and the tournament facade: objects that live
// across scene loads, and requests that send nothing and raise nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "web/BookingInterface.h"
#include "web/TicketsApi.h"
#include "web/TournamentServices.h"

namespace {

// Each test gets its own temporary resource root, named from the process id and the test's name so
// that parallel runs do not share one, with two scenes the tests boot and load by name. The engine
// is reset on both sides of a test, because the facades and their event handlers outlive a scene
// load and would otherwise reach the next test.
class TicketsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStandardSink(false);
        Engine::Reset();
        root_ = std::filesystem::temp_directory_path() /
                ("tickets-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "Scenes");
        // The scenes hold no objects, so a facade found in a test was made by its own accessor and
        // not carried by a scene.
        for (const char* scene : {"Menu", "Cinema"}) {
            std::ofstream(root_ / "Scenes" / (std::string(scene) + ".json"))
                << R"({"objects": []})";
        }
        Resources::SetRoot(root_);
    }
    void TearDown() override {
        // The engine's objects go first, while the root they were loaded from still stands; the
        // directory is removed last.
        Engine::Reset();
        Resources::SetRoot({});
        std::filesystem::remove_all(root_);
        Log::SetStandardSink(true);
    }
    std::filesystem::path root_;
};

TEST_F(TicketsTest, OneFacadeAcrossScenesUntilItsObjectIsDestroyed) {
    ASSERT_TRUE(Engine::Boot("Menu"));
    Ref<TicketsApi> api = TicketsApi::Api();
    ASSERT_TRUE(api);
    EXPECT_EQ(api->gameObject()->name, "TicketsApi");
    EXPECT_EQ(api->movieId, "492");
    api->movieId = "731";  // as a handshake reply would
    SceneManager::LoadScene("Cinema");
    Engine::Step();
    // Without this check the identity tests below would also pass if no scene change had taken
    // place.
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Cinema");
    EXPECT_EQ(TicketsApi::Api(), api);
    EXPECT_EQ(TicketsApi::Api()->movieId, "731");
    EXPECT_EQ(api->GetUniqueDeviceID(), TicketsApi::Api()->GetUniqueDeviceID());

    // Destroyed with no frame in between, so the next Api() call must make a new object. Its
    // movieId is back at 492: the value lives in the object, not in the class.
    DestroyImmediate(api->gameObject());
    Ref<TicketsApi> fresh = TicketsApi::Api();
    EXPECT_TRUE(fresh);
    EXPECT_FALSE(fresh == api);
    EXPECT_EQ(fresh->movieId, "492");
}

TEST_F(TicketsTest, RequestsReturnAtOnceAndRaiseNothing) {
    ASSERT_TRUE(Engine::Boot("Menu"));
    int raised = 0;
    for (TicketsApi::ReplyEvent* e :
         {&TicketsApi::onHandShakeComplete, &TicketsApi::getCityComplete,
          &TicketsApi::getMoviesFailed, &TicketsApi::getSeatsComplete,
          &TicketsApi::getHoldSeatsComplete, &TicketsApi::getEnterHoldSeatsFailed,
          &TicketsApi::postPlaceInitialOrderComplete, &TicketsApi::unHoldSeatsFailed,
          &TournamentServices::pushScoresComplete, &TournamentServices::pushScoresFailed}) {
        // One counter serves replies and failures of both facades; the lambda holds a reference to
        // a local, so it must not stay subscribed after the test.
        e->Add([&](const std::string&) { ++raised; });
    }
    Ref<TicketsApi> api = TicketsApi::Api();
    api->Handshake();
    api->GetCity();
    api->GetMovies("1");
    api->GetSeats("12", "show-7");
    api->GetHoldSeats("12", "show-7", "A1,A2");
    api->GetEnterHoldSeats("12", "show-7", "A1,A2", "2", "9", "2024-05-01", "18:30");
    api->PostPlaceInitialOrder("12", "show-7", "A1,A2", "2", "9", "2024-05-01", "18:30", "Film",
                               "1600", "3", "9");
    api->UnHoldSeats("12", "show-7", "A1,A2");
    TournamentServices::Instance()->PushScores("e", "u", "n", "t", "1", "2", "3", "4", "5", "6",
                                               "7");
    // The frames give an event raised later, rather than inside the call, time to be counted.
    Engine::RunFrames(3);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(TournamentServices::Instance(), TournamentServices::Instance());

    Engine::Reset();  // handlers go with the engine's state
    EXPECT_TRUE(TicketsApi::getCityComplete.Empty());
    EXPECT_TRUE(TournamentServices::pushScoresFailed.Empty());
}

TEST_F(TicketsTest, BookingDataStartsEmpty) {
    BookingInterface& holder = BookingInterface::GetInstance();
    EXPECT_EQ(&holder, &BookingInterface::GetInstance());
    // Even an empty-brace SeatData gives -1, so the start value is the member's own default and
    // differs from a zeroed field.
    EXPECT_EQ(BookingInterface::SeatData{}.inGameSeatStatus, -1);
    EXPECT_TRUE(BookingInterface::Cinema{}.screensList.empty());
    EXPECT_TRUE(BookingInterface::Screen{}.showsList.empty());
    BookingInterface::City city;
    city.SetCity("7", "Lahore");
    EXPECT_EQ(city.id, "7");
    EXPECT_EQ(city.name, "Lahore");
}

}  // namespace
