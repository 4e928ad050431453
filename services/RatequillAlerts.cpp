/*
 * Runs one process-wide queue of alerts and hands the front one to its presenter. An alert's own
 * methods forward to the manager, which appends new alerts and moves on to the next when the shown
 * one goes. Presenters and callbacks may call back into the queue, so its state is changed before
 * they run.
 */
#include "services/RatequillAlerts.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace Tindlewick {

namespace {

struct Queue {
    std::deque<std::shared_ptr<Alert>>     waiting;
    std::shared_ptr<Alert>                 shown;
    std::shared_ptr<IAlertPlatformAdapter> presenter;  // of the shown alert
};

Queue& Q() {
    static Queue q;
    return q;
}

const int resetHook = EngineHooks::reset().Add([] { AlertManager::Reset(); });

void ShowNext() {
    Queue& q = Q();
    if (q.shown || q.waiting.empty()) return;
    q.shown = q.waiting.front();
    q.waiting.pop_front();
    q.presenter = q.shown->Adapter ? q.shown->Adapter : std::make_shared<NativeAlertAdapter>();
    // Local handles keep both objects alive through the call, since a dismissal inside it empties
    // q.shown and q.presenter.
    std::shared_ptr<Alert>                 alert     = q.shown;  // the presenter may dismiss it
    std::shared_ptr<IAlertPlatformAdapter> presenter = q.presenter;
    presenter->Show(*alert);
}

}  // namespace

void Alert::Show() {
    if (std::shared_ptr<Alert> self = weak_from_this().lock())
        AlertManager::Show(std::move(self));
    else
        Log::Error("Ratequill: an alert \"{}\" not held by a shared handle cannot be queued",
                   Title);
}

void Alert::Dismiss() {
    AlertManager::Dismiss(*this);
}

bool Alert::Press(Button button) {
    if (AlertManager::Current().get() != this) return false;
    const std::optional<AlertButton>& b = button == Button::Positive  ? PositiveButton
                                          : button == Button::Neutral ? NeutralButton
                                                                      : NegativeButton;
    if (!b) return false;
    // The handle and the copied action stay valid even if the action dismisses the alert or
    // replaces its button.
    std::shared_ptr<Alert> keep   = weak_from_this().lock();
    std::function<void()>  action = b->Action;
    if (action) action();
    Dismiss();
    return true;
}

void AlertManager::Show(std::shared_ptr<Alert> alert) {
    if (!alert) return;
    Q().waiting.push_back(std::move(alert));
    ShowNext();
}

void AlertManager::Dismiss(Alert& alert) {
    Queue&                 q    = Q();
    std::shared_ptr<Alert> keep = alert.weak_from_this().lock();
    if (q.shown.get() == &alert) {
        std::shared_ptr<IAlertPlatformAdapter> presenter = std::move(q.presenter);
        // Cleared before the callbacks, so a nested Dismiss no longer takes this alert for the
        // shown one. If OnDismiss queues an alert, that call already fills the slot and the
        // ShowNext below returns early.
        q.shown.reset();
        if (presenter) presenter->Dismiss(alert);
        if (alert.OnDismiss) alert.OnDismiss();
        ShowNext();
        return;
    }
    // A waiting entry has not reached a presenter, so only OnDismiss runs. An alert queued twice
    // loses just its first entry.
    for (auto it = q.waiting.begin(); it != q.waiting.end(); ++it) {
        if (it->get() != &alert) continue;
        q.waiting.erase(it);
        if (alert.OnDismiss) alert.OnDismiss();
        return;
    }
}

std::shared_ptr<Alert> AlertManager::Current() {
    return Q().shown;
}

std::size_t AlertManager::Waiting() {
    return Q().waiting.size();
}

void AlertManager::Reset() {
    // Drops the shown and waiting alerts without calling OnDismiss or the presenter's Dismiss.
    Q() = Queue{};
}

void NativeAlertAdapter::Show(Alert& alert) {
    Log::Info("Ratequill: dialog \"{}\": {}", alert.Title, alert.Message);
}

void NativeAlertAdapter::Dismiss(Alert& /*alert*/) {}

}  // namespace Tindlewick
