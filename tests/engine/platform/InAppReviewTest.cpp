/*
 * Runs the two steps of an in-app review, request then launch, against outcomes taken from the
 * platform settings. The request's result is handed to the launch, so a failed request makes the
 * launch fail as well. Both steps return an operation that is completed by a later Engine::Step,
 * and the calls are recorded until a reset.
 */
#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "engine/platform/InAppReview.h"
#include "engine/platform/PlatformConfig.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

using InAppReviewTest = EngineTest;

TEST_F(InAppReviewTest, RequestAndLaunchFollowTheSettingsAndCompleteInTheFrame) {
    struct Case {
        const char* name;
        const char* request;  // "review.request", nullptr: unset
        const char* launch;   // "review.launch"
        const char* requestError;
        const char* launchError;
    };
    const Case cases[] = {
        {"defaults", nullptr, nullptr, "", ""},
        {"a failed request", "RequestFailed", nullptr, "RequestFailed", "NoReviewInfo"},
        {"a failed launch", "info", "PlayStoreNotFound", "", "PlayStoreNotFound"},
        {"no error named as such", "NoError", "done", "", ""},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        if (c.request) PlatformConfig::Set("review.request", c.request);
        if (c.launch) PlatformConfig::Set("review.launch", c.launch);
        InAppReview::CreateManager();
        InAppReview::Operation request = InAppReview::RequestReviewFlow();
        EXPECT_FALSE(request.IsDone()) << c.name << ": never inside the call";
        Engine::Step();
        ASSERT_TRUE(request.IsDone()) << c.name;
        EXPECT_EQ(request.Error(), c.requestError) << c.name;
        // An operation has either an error or a result.
        EXPECT_EQ(request.Result().has_value(), !*c.requestError) << c.name;

        // After a failed request this passes an empty result, and the launch reports NoReviewInfo
        // although its own setting is unset.
        InAppReview::Operation launch = InAppReview::LaunchReviewFlow(request.Result());
        Engine::Step();
        ASSERT_TRUE(launch.IsDone()) << c.name;
        EXPECT_EQ(launch.Failed(), *c.launchError != 0) << c.name;
        EXPECT_EQ(launch.Error(), c.launchError) << c.name;
        // CreateManager, the request and the launch; failed ones are recorded too.
        EXPECT_EQ(InAppReview::Calls().size(), 3u) << c.name;
        EXPECT_EQ(InAppReview::CountCalls("LaunchReviewFlow"), 1) << c.name;
    }
    Engine::Reset();
    EXPECT_TRUE(InAppReview::Calls().empty());
}

}  // namespace
