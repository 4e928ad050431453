#pragma once
// The platform's in-app review: a review manager, a request for the review flow that ends with
// review information or an error code, and the launch of the flow with that information (the
// store's own rating sheet). Nothing here talks to a store: each outcome comes from
// PlatformConfig when an operation completes:
//   "review.request"   "info" (default: review information), or an error code ("error",
//                      "NoError" counts as info; any other text is the error code)
//   "review.launch"    "done" (default: the sheet was shown and closed), or an error code
// Every call is recorded; operations complete on the main thread in the frame's callback phase,
// never inside the call. What the player does in the sheet is never reported.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a successful request hands back; the launch takes it.
struct ReviewInfo {
    int serial = 0;  // which request made it
};

class InAppReview {
  public:
    // An asynchronous operation; a routine awaits it with co_await (done once it completed).
    class Operation {
      public:
        bool                             IsDone() const;
        bool                             Failed() const;  // done with an error code
        const std::string&               Error() const;   // the error code, empty otherwise
        const std::optional<ReviewInfo>& Result() const;  // the review information of a request

      private:
        friend class InAppReview;
        struct State;
        std::shared_ptr<State> state_;
    };

    struct Call {
        std::uint64_t order;   // across the platform layers, see PlatformConfig::NextCallOrder
        std::string   kind;    // "CreateManager", "RequestReviewFlow", "LaunchReviewFlow"
        std::string   detail;  // the outcome, or the information launched with
    };

    static void      CreateManager();
    static Operation RequestReviewFlow();
    // Without information the launch fails at once with the code "NoReviewInfo".
    static Operation LaunchReviewFlow(const std::optional<ReviewInfo>& info);

    // --- Tests and the console
    static const std::vector<Call>& Calls();
    static int                      CountCalls(const std::string& kind);
    static void                     Reset();  // also on Engine::Reset
};
