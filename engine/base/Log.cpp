/*
 * Sends each message to stderr and then to the registered sinks, all held in one shared state;
 * LogCapture is such a sink, storing lines for later counting.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <map>

namespace {

struct LogState {
    bool                     enabled  = true;
    bool                     standard = true;
    int                      nextId   = 1;
    std::map<int, Log::Sink> sinks;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Switching the log off silences the sinks as well, captures included.
    if (!s.enabled) return;
    if (s.standard) {
        // The length is passed because a string_view need not end in NUL.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()),
                     message.data());
    }
    // Copy the ids first: a sink may remove itself.
    std::vector<int> ids;
    ids.reserve(s.sinks.size());
    for (auto& [id, sink] : s.sinks) ids.push_back(id);
    for (int id : ids) {
        // Looked up again for each id: a sink removed earlier in this pass is skipped, and one
        // added meanwhile waits for the next message.
        auto it = s.sinks.find(id);
        if (it != s.sinks.end()) it->second(level, message);
    }
}

void Log::SetEnabled(bool on) {
    State().enabled = on;
}
bool Log::Enabled() {
    return State().enabled;
}
void Log::SetStandardSink(bool on) {
    State().standard = on;
}

int Log::AddSink(Sink sink) {
    LogState& s  = State();
    // Ids only grow, so the map calls sinks in the order they were added.
    int       id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

LogCapture::LogCapture()
    : id_(Log::AddSink([this](LogLevel level, std::string_view text) {
          // The text is copied because the view may not outlive the call. The sink holds this
          // object's address, so the destructor must unregister it.
          lines_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds 1.
    for (const Line& l : lines_) n += l.text.find(fragment) != std::string::npos;
    return n;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const Line& l : lines_) n += l.level == level;
    return n;
}
