/*
 * Keeps one bounded queue of play requests: Record appends at the back and Trim drops from the
 * front, while the queries read the same queue.
 */
#include "engine/audio/AudioHistory.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

struct HistoryState {
    std::deque<AudioPlayRecord> entries;
    size_t                      capacity = 1024;
};

HistoryState& State() {
    static HistoryState state;
    return state;
}

void Trim(HistoryState& s) {
    while (s.entries.size() > s.capacity) s.entries.pop_front();
}

}  // namespace

const std::deque<AudioPlayRecord>& AudioHistory::Entries() {
    return State().entries;
}

// Counts only what is still kept; entries already trimmed are missed.
int AudioHistory::Count(std::string_view clip) {
    const auto& e = State().entries;
    return static_cast<int>(std::count_if(
        e.begin(), e.end(), [&](const AudioPlayRecord& r) { return r.clip == clip; }));
}

// The capacity stays as set.
void AudioHistory::Clear() {
    State().entries.clear();
}

size_t AudioHistory::Capacity() {
    return State().capacity;
}

void AudioHistory::SetCapacity(size_t entries) {
    // At least one entry is kept, so a capacity of 0 becomes 1. Lowering it from 1024 to 10 drops
    // all but the newest 10 at once.
    State().capacity = std::max<size_t>(entries, 1);
    Trim(State());
}

const char* AudioHistory::KindName(AudioPlayKind kind) {
    switch (kind) {
        case AudioPlayKind::Play:
            return "play";
        case AudioPlayKind::OneShot:
            return "one-shot";
        case AudioPlayKind::AtPoint:
            return "at-point";
    }
    // Reached only by a value outside the enum.
    return "?";
}

std::string AudioHistory::Describe(const AudioPlayRecord& e) {
    return fmt::format("frame {}, t {:.2f} s, {} '{}' on '{}', volume {:.2f}, pitch {:.2f}{}",
                       e.frame, e.time, KindName(e.kind), e.clip, e.source, e.volume, e.pitch,
                       e.muted ? ", muted" : "");
}

void AudioHistory::Record(AudioPlayRecord entry) {
    HistoryState& s = State();
    s.entries.push_back(std::move(entry));
    // Trimming after the append means a full queue of 1024 briefly holds 1025, then loses its
    // oldest.
    Trim(s);
}
