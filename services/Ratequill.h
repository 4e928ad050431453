#pragma once
// The rate-prompt package: it decides whether the game may ask for a rating now, by the native
// review's gate and the custom popup's gate. Only what the ads service calls is declared; until
// the package is configured both gates stay closed, as before its first set-up.

namespace Tindlewick {

class Ratequill {
  public:
    static Ratequill& Instance();  // made on first use

    bool CheckConditionsAreMet();            // the native review's gate
    bool CheckConditionsAreMetCustomRate();  // the custom popup's gate
    void IncrementCustomCounter(int value);
    void ShowAppReview();           // records the native review as shown when its gate holds
    void SetCustomRateShownTime();  // records a custom popup as closed now
    void Show();                    // the package's own rate dialog, when the native gate holds

  private:
    Ratequill() = default;
};

}  // namespace Tindlewick
