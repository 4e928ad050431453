#pragma once
// UIEvent: the event of a widget (a button's click, a slider's change). Two kinds of receivers:
// scene-bound calls, set in scene data, which call a named method of a component on a target
// object with an optional argument; and listeners added at run time. Invoke calls the scene-bound
// calls first, then the listeners, each in the order added. A throwing receiver is logged and the
// others still run. Copies (Instantiate) keep the scene-bound calls and drop the listeners.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

// A call bound in scene data. `method` is "Method" (the first component of the target that
// registered it) or "Type.Method". `argument` is text: a whole number, a number, true/false or
// text, converted to what the method takes; empty passes the event's own value or, for methods
// that take a component, the widget that raised the event.
struct PersistentCall {
    Ref<GameObject> target;
    std::string     method;
    std::string     argument;
};

namespace engine::ui {
// Calls one scene-bound call; `sender` is the widget raising the event (named in logs).
void InvokePersistentCall(const PersistentCall& call, const Value& eventValue,
                          const Ref<Component>& sender);
// The scene-bound calls of three parallel scene lists (targets, methods, arguments).
std::vector<PersistentCall> BuildPersistentCalls(const std::vector<Ref<GameObject>>& targets,
                                                 const std::vector<std::string>&     methods,
                                                 const std::vector<std::string>&     arguments,
                                                 std::string_view                    where);
// The same for the event of `widget`, named ("Button on 'Play'") only when there is a fault.
std::vector<PersistentCall> BuildPersistentCalls(const std::vector<Ref<GameObject>>& targets,
                                                 const std::vector<std::string>&     methods,
                                                 const std::vector<std::string>&     arguments,
                                                 const Component&                    widget);
void                        ReportListenerException(std::string_view where, const char* what);
}  // namespace engine::ui

template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent& o) : persistent_(o.persistent_), sender_(nullptr) {}
    UIEvent& operator=(const UIEvent& o) {
        persistent_ = o.persistent_;
        listeners_.clear();
        return *this;
    }

    // --- Run-time listeners. AddListener returns the id that RemoveListener takes.
    int AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.id == id) l.id = 0;
        Compact();
    }
    void RemoveAllListeners() {  // the scene-bound calls stay
        for (auto& l : listeners_) l.id = 0;
        Compact();
    }
    int ListenerCount() const {
        int n = 0;
        for (auto& l : listeners_) n += l.id != 0;
        return n;
    }

    // --- Scene-bound calls
    void AddPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
    void SetPersistentCalls(std::vector<PersistentCall> calls) { persistent_ = std::move(calls); }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }

    // The widget named in logs and handed to scene-bound calls that take a component.
    void SetSender(Component* sender) { sender_ = sender; }

    void Invoke(Args... args) {
        if (!persistent_.empty()) {
            Value          v = EventValue(args...);
            Ref<Component> sender(sender_);
            for (size_t i = 0; i < persistent_.size(); ++i)
                engine::ui::InvokePersistentCall(persistent_[i], v, sender);
        }
        ++raising_;
        const size_t n = listeners_.size();  // listeners added meanwhile wait for the next call
        for (size_t i = 0; i < n; ++i) {
            if (listeners_[i].id == 0) continue;
            Listener l = listeners_[i].fn;  // a copy: the listener may remove itself
            try {
                l(args...);
            } catch (const std::exception& e) {
                engine::ui::ReportListenerException(SenderName(), e.what());
            } catch (...) {
                engine::ui::ReportListenerException(SenderName(), "unknown exception");
            }
        }
        --raising_;
        Compact();
    }

  private:
    struct Entry {
        int      id;
        Listener fn;
    };
    static Value EventValue(const Args&... args) {
        if constexpr (sizeof...(Args) == 1 && (std::is_constructible_v<Value, Args> && ...))
            return Value(args...);
        else
            return Value();
    }
    std::string SenderName() const {
        return sender_ && !sender_->IsDestroyed()
                   ? sender_->TypeName() + std::string(" on '") + sender_->name() + "'"
                   : std::string("a UI event");
    }
    void Compact() {
        if (raising_ == 0) std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
    }

    std::vector<PersistentCall> persistent_;
    std::vector<Entry>          listeners_;
    Component*                  sender_  = nullptr;  // the widget that owns the event
    int                         nextId_  = 1;
    int                         raising_ = 0;
};
