/*
 * Runs the two review steps as operations whose outcome is read from settings at the moment of the
 * call. The returned handle and the posted task share one State: the task fills it in later, and
 * the caller polls it through the handle. A successful request yields a numbered ReviewInfo, which
 * LaunchReviewFlow needs; without one the launch ends on the spot.
 */
#include "engine/platform/InAppReview.h"

#include "engine/core/Engine.h"
#include "engine/platform/PlatformConfig.h"

struct InAppReview::Operation::State {
    // Set together with the result or error in one task, so main-thread code never finds an
    // operation done but not yet filled in.
    bool                      done = false;
    std::string               error;
    std::optional<ReviewInfo> result;
};

namespace {

struct ReviewState {
    std::vector<InAppReview::Call> calls;
    int                            serial = 0;
};

ReviewState& S() {
    static ReviewState state;
    return state;
}

const int kResetHook = EngineHooks::reset().Add([] { InAppReview::Reset(); });

constexpr std::size_t kMaxCalls = 4096;  // the record is for tests and the console

void Record(std::string kind, std::string detail = "") {
    auto& calls = S().calls;
    if (calls.size() >= kMaxCalls) calls.erase(calls.begin(), calls.begin() + kMaxCalls / 2);
    calls.push_back({PlatformConfig::NextCallOrder(), std::move(kind), std::move(detail)});
}

// The error code of a setting, or empty for success.
std::string ErrorOf(const char* key, const char* success) {
    // Three values mean success: the setting's own success word, "NoError" and empty text. For
    // "review.request", "info" gives an empty code and "error" gives "error".
    const std::string v = PlatformConfig::Get(key, success);
    if (v == success || v == "NoError" || v.empty()) return "";
    return v;
}

}  // namespace

bool InAppReview::Operation::IsDone() const {
    // A default-made Operation has no state and counts as done, so waiting on it ends; Failed is
    // false for it.
    return !state_ || state_->done;
}

bool InAppReview::Operation::Failed() const {
    return IsDone() && state_ && !state_->error.empty();
}

const std::string& InAppReview::Operation::Error() const {
    static const std::string none;
    return state_ ? state_->error : none;
}

const std::optional<ReviewInfo>& InAppReview::Operation::Result() const {
    static const std::optional<ReviewInfo> none;
    return state_ ? state_->result : none;
}

void InAppReview::CreateManager() {
    Record("CreateManager");
}

InAppReview::Operation InAppReview::RequestReviewFlow() {
    Operation op;
    op.state_                = std::make_shared<Operation::State>();
    const std::string error  = ErrorOf("review.request", "info");
    // Failed requests use up a number too: if the first fails and the second succeeds, the second
    // carries 2.
    const int         serial = ++S().serial;
    Record("RequestReviewFlow", error.empty() ? "info " + std::to_string(serial) : error);
    // The task holds its own share of the state, so the caller may drop the handle before
    // completion.
    MainThread::Post([state = op.state_, error, serial] {
        state->done = true;
        if (error.empty())
            state->result = ReviewInfo{serial};
        else
            state->error = error;
    });
    return op;
}

InAppReview::Operation InAppReview::LaunchReviewFlow(const std::optional<ReviewInfo>& info) {
    Operation op;
    op.state_ = std::make_shared<Operation::State>();
    // This is what Result() of a failed or unfinished request gives. The operation is already done
    // on return, with no task posted.
    if (!info) {
        Record("LaunchReviewFlow", "NoReviewInfo");
        op.state_->done  = true;
        op.state_->error = "NoReviewInfo";
        return op;
    }
    const std::string error = ErrorOf("review.launch", "done");
    // The detail reads "info 2" for a success and "info 2 error" when the code is "error".
    Record("LaunchReviewFlow",
           "info " + std::to_string(info->serial) + (error.empty() ? "" : " " + error));
    MainThread::Post([state = op.state_, error] {
        state->done  = true;
        // An empty code means success; a launch leaves the result empty either way.
        state->error = error;
    });
    return op;
}

const std::vector<InAppReview::Call>& InAppReview::Calls() {
    return S().calls;
}

int InAppReview::CountCalls(const std::string& kind) {
    int n = 0;
    for (const auto& c : S().calls)
        if (c.kind == kind) ++n;
    return n;
}

void InAppReview::Reset() {
    S() = ReviewState{};
}
