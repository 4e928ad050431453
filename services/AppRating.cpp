#include "services/AppRating.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace {

const int resetHook = EngineHooks::reset().Add([] { AppRating::instance = nullptr; });

}  // namespace

REGISTER_COMPONENT(AppRating) {
    type.Method("InitReview", &AppRating::InitReview)
        .Method("LaunchReview", &AppRating::LaunchReview)
        .Method("RateAndReview", &AppRating::RateAndReview);
}

// The first copy lives as long as the ads controller that made it; a later one removes itself.
void AppRating::Awake() {
    if (instance && instance != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    if (!transform()->Parent()) DontDestroyOnLoad(gameObject());
}

void AppRating::Start() {
    if (instance != this) return;  // a later copy, going at the frame's end
    requestRoutine_ = StartCoroutine(InitReview(false));
}

Routine AppRating::InitReview(bool /*force*/) {
    if (!_reviewManager) {
        InAppReview::CreateManager();
        _reviewManager = true;
    }
    InAppReview::Operation request = InAppReview::RequestReviewFlow();
    co_await request;
    // A failed request is not retried: this launch of the game shows no review sheet.
    if (!request.Failed()) _playReviewInfo = request.Result();
}

Routine AppRating::LaunchReview() {
    if (!_playReviewInfo) {
        Log::Info(
            "AppRating on '{}': no review information held (the request failed or the review was "
            "shown in this run); no review sheet",
            name());
        co_return;
    }
    InAppReview::Operation launch = InAppReview::LaunchReviewFlow(_playReviewInfo);
    co_await launch;
    _playReviewInfo.reset();
}

void AppRating::RateAndReview() {
    StartCoroutine(LaunchReview());
}
