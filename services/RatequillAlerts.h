#pragma once
// The rate package's dialogs: an alert (title, message, up to three buttons with actions) and the
// queue that shows one alert at a time, first in first out, through the alert's own presenter or,
// without one, the platform's native dialog. The native dialog of this build keeps the alert
// shown until a button is pressed or it is dismissed; it draws nothing.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tindlewick {

class Alert;

// Presents alerts: a native dialog or a window of the game's own.
class IAlertPlatformAdapter {
  public:
    virtual ~IAlertPlatformAdapter()   = default;
    virtual void Show(Alert& alert)    = 0;
    virtual void Dismiss(Alert& alert) = 0;
};

struct AlertButton {
    std::string           Title;
    std::function<void()> Action;  // may be empty
};

class Alert : public std::enable_shared_from_this<Alert> {
  public:
    enum class Button { Positive, Neutral, Negative };

    std::string                            Title;
    std::string                            Message;
    std::optional<AlertButton>             PositiveButton;
    std::optional<AlertButton>             NeutralButton;
    std::optional<AlertButton>             NegativeButton;
    bool                                   PositiveButtonPreferred = false;  // the iOS option
    std::shared_ptr<IAlertPlatformAdapter> Adapter;    // none: the native dialog
    std::function<void()>                  OnDismiss;  // may be empty

    void Show();     // to the queue
    void Dismiss();  // shown or waiting
    // A button of the shown alert: its action, then the alert goes. False when the alert is not
    // the one shown or has no such button.
    bool Press(Button button);
};

class AlertManager {
  public:
    static void                   Show(std::shared_ptr<Alert> alert);
    static void                   Dismiss(Alert& alert);
    static std::shared_ptr<Alert> Current();  // the alert shown now, or none
    static std::size_t            Waiting();
    static void                   Reset();  // also on Engine::Reset
};

// The platform's native dialog.
class NativeAlertAdapter final : public IAlertPlatformAdapter {
  public:
    void Show(Alert& alert) override;
    void Dismiss(Alert& alert) override;
};

}  // namespace Tindlewick
