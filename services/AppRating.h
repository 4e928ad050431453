#pragma once
// The in-app review object "AndroidAppReview", a child of the ads controller. It asks the
// platform's review API for review information once per launch, on its first frame, and launches
// the store's rating sheet with it when the ads service has found the native gate open; the first
// launch consumes the information.

#include <optional>

#include "engine/core/Component.h"
#include "engine/platform/InAppReview.h"

class AppRating : public Behaviour {
    COMPONENT(AppRating, Behaviour)
  public:
    static inline Ref<AppRating> instance;  // the live copy

    Routine InitReview(bool force);  // requests the review information; force is not read
    Routine LaunchReview();          // launches the sheet with the held information
    void    RateAndReview();         // starts LaunchReview here

    bool HasReviewInfo() const { return _playReviewInfo.has_value(); }

  protected:
    void Awake() override;
    void Start() override;

  private:
    bool                      _reviewManager = false;  // made on first need
    std::optional<ReviewInfo> _playReviewInfo;
    Coroutine                 requestRoutine_;
};
