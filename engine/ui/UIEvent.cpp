/*
 * Turns a scene-bound call, stored as text, into a method call on a component.
 * BuildPersistentCalls joins the three scene lists into calls. When an event is raised,
 * InvokePersistentCall finds the receiver by name, prepares the possible argument values and
 * offers them in turn until the method takes one. A missing target, an unknown method or an unfit
 * argument is logged and that call is given up, without an exception to the caller.
 */
#include "engine/ui/UIEvent.h"

#include <charconv>

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine::ui {

namespace {

// The typed forms a scene argument may take, most specific first; text always last.
void ArgumentCandidates(const std::string& text, std::vector<Value>& out) {
    // A number counts only if the parse used up the whole text: "3" gives the int 3, the float 3
    // and the text, while "2.5" stops the whole-number parse at the dot and gives the float and
    // the text.
    int         i   = 0;
    const char* end = text.data() + text.size();
    const auto  ri  = std::from_chars(text.data(), end, i);
    float       f   = 0;
    const auto  rf  = std::from_chars(text.data(), end, f);
    if (ri.ec == std::errc() && ri.ptr == end) out.emplace_back(i);
    if (rf.ec == std::errc() && rf.ptr == end) out.emplace_back(f);
    if (text == "true" || text == "false") out.emplace_back(text == "true");
    out.emplace_back(text);
}

std::string Describe(const Ref<Component>& sender) {
    if (!sender || sender->IsDestroyed()) return "a UI event";
    return std::string(sender->TypeName()) + " on '" + sender->name() + "'";
}

}  // namespace

void InvokePersistentCall(const PersistentCall& call, const Value& eventValue,
                          const Ref<Component>& sender) {
    if (!call.target) {
        Log::Warning("{}: a scene-bound call to '{}' has no target object", Describe(sender),
                     call.method);
        return;
    }
    GameObject&            go = *call.target;
    const std::string_view full(call.method);
    // Split at the last dot: "Door.Open" gives the type "Door" and the method "Open". Without a
    // dot the type is empty and does not restrict the search.
    const size_t           dot    = full.rfind('.');
    const std::string_view type   = dot == std::string_view::npos ? "" : full.substr(0, dot);
    const std::string_view method = dot == std::string_view::npos ? full : full.substr(dot + 1);

    Component*        receiver = nullptr;
    const MethodInfo* info     = nullptr;
    for (const Ref<Component>& c : go.Components()) {
        // The type must match by its exact name, so the name of a base type does not find a
        // derived component. The first component with the method is final: if it refuses the
        // argument, later ones are not tried.
        if (c->IsDestroyed() || (!type.empty() && c->Type().name != type)) continue;
        if (const MethodInfo* m = c->Type().FindMethod(method)) {
            receiver = c.get();
            info     = m;
            break;
        }
    }
    if (!info) {
        Log::Warning("{}: no component of '{}' has the method '{}'", Describe(sender), go.name,
                     call.method);
        return;
    }
    // Only routines are refused here; a plain method is called on an inactive object too.
    if (!go.activeInHierarchy() && info->isRoutine) {
        Log::Warning("{}: '{}' cannot start the routine '{}' while inactive", Describe(sender),
                     go.name, call.method);
        return;
    }
    std::vector<Value> candidates;
    if (!call.argument.empty()) {
        ArgumentCandidates(call.argument, candidates);
    } else {
        // With no argument set, the event's value is offered first, then the sender, and last an
        // empty value.
        if (!eventValue.Empty()) candidates.push_back(eventValue);
        if (sender) candidates.emplace_back(sender);
        candidates.emplace_back();
    }
    bool           called = false, finished = false;  // finished: no exception was raised
    // Keeps the receiver alive through the call, which may drop other references to it.
    Ref<Component> hold(receiver);
    detail::Guarded(*receiver, info->name, [&] {
        for (const Value& v : candidates) {
            if (info->call(*receiver, v)) {
                called = true;
                break;
            }
        }
        finished = true;
    });
    // After an exception finished is still false, so a throwing method is not also reported as an
    // unfit argument.
    if (finished && !called) {
        Log::Warning("{}: the argument '{}' does not fit '{}' on '{}'", Describe(sender),
                     call.argument, call.method, go.name);
    }
}

namespace {

template <class Where>
std::vector<PersistentCall> BuildCalls(const std::vector<Ref<GameObject>>& targets,
                                       const std::vector<std::string>&     methods,
                                       const std::vector<std::string>&     arguments,
                                       const Where&                        where) {
    std::vector<PersistentCall> calls;
    if (targets.size() != methods.size() && !(targets.empty() && methods.empty())) {
        Log::Error("{}: {} scene-bound targets for {} methods; the extra entries are skipped",
                   where(), targets.size(), methods.size());
    }
    // With 3 targets and 2 methods, two calls are built. A missing argument becomes empty text,
    // which at the call means the event's own value.
    const size_t n = std::min(targets.size(), methods.size());
    calls.reserve(n);
    for (size_t i = 0; i < n; ++i)
        calls.push_back({targets[i], methods[i], i < arguments.size() ? arguments[i] : ""});
    return calls;
}

}  // namespace

std::vector<PersistentCall> BuildPersistentCalls(const std::vector<Ref<GameObject>>& targets,
                                                 const std::vector<std::string>&     methods,
                                                 const std::vector<std::string>&     arguments,
                                                 std::string_view                    where) {
    return BuildCalls(targets, methods, arguments, [where] { return where; });
}

std::vector<PersistentCall> BuildPersistentCalls(const std::vector<Ref<GameObject>>& targets,
                                                 const std::vector<std::string>&     methods,
                                                 const std::vector<std::string>&     arguments,
                                                 const Component&                    widget) {
    return BuildCalls(targets, methods, arguments, [&widget] {
        return fmt::format("{} on '{}'", widget.TypeName(), widget.name());
    });
}

void ReportListenerException(std::string_view where, const char* what) {
    Log::Error("Exception in a listener of {}: {}", where, what);
}

}  // namespace engine::ui
