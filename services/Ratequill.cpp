#include "services/Ratequill.h"

#include "engine/base/Log.h"

namespace Tindlewick {

Ratequill& Ratequill::Instance() {
    static Ratequill instance;
    return instance;
}

bool Ratequill::CheckConditionsAreMet() {
    return false;
}

bool Ratequill::CheckConditionsAreMetCustomRate() {
    return false;
}

void Ratequill::IncrementCustomCounter(int value) {
    Log::Info("Ratequill: custom event +{}; no statistics in this build", value);
}

void Ratequill::ShowAppReview() {}

void Ratequill::SetCustomRateShownTime() {
    Log::Info("Ratequill: custom popup closed; no statistics in this build");
}

void Ratequill::Show() {
    Log::Info("Ratequill: rate dialog requested; not in this build");
}

}  // namespace Tindlewick
