#pragma once
// Engine internals: the ordered list a service keeps of its enabled components (cameras, audio
// sources, agents, canvases...). Adding and removing take constant time: a removal leaves a hole
// that the next read compacts, so tearing down thousands of objects never scans the list once per
// object. Slot is Ref<T> (the list holds its items; destroyed ones drop out on the next read) or
// T* (each item removes itself before it goes).

#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine::detail {

template <class T, class Slot = Ref<T>>
class LiveList {
  public:
    // False when the item is there already.
    bool Add(T* item) {
        if (!index_.emplace(item, slots_.size()).second) return false;
        slots_.emplace_back(item);
        return true;
    }
    bool Remove(const T* item) {
        auto it = index_.find(item);
        if (it == index_.end()) return false;
        slots_[it->second] = nullptr;
        index_.erase(it);
        holes_ = true;
        return true;
    }
    bool   Contains(const T* item) const { return index_.count(item) != 0; }
    size_t Count() const { return index_.size(); }
    void   Clear() {
          slots_.clear();
          index_.clear();
          holes_ = false;
    }

    // The items in the order they were added. Do not add or remove while iterating the result.
    const std::vector<Slot>& Items() {
        if constexpr (std::is_pointer_v<Slot>) {
            if (holes_) Compact();
        } else {
            Compact();
        }
        return slots_;
    }

  private:
    static const T* Raw(const Slot& s) {
        if constexpr (std::is_pointer_v<Slot>)
            return s;
        else
            return s.get();
    }
    static bool Keep(const Slot& s) {
        if constexpr (std::is_pointer_v<Slot>)
            return s != nullptr;
        else
            return static_cast<bool>(s);
    }
    void Compact() {
        size_t out = 0;
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (!Keep(slots_[i])) {
                if (Raw(slots_[i])) index_.erase(Raw(slots_[i]));  // destroyed, never removed
                continue;
            }
            if (out != i) {
                index_[Raw(slots_[i])] = out;
                slots_[out]            = std::move(slots_[i]);
            }
            ++out;
        }
        slots_.resize(out);
        holes_ = false;
    }

    std::vector<Slot>                    slots_;
    std::unordered_map<const T*, size_t> index_;
    bool                                 holes_ = false;
};

}  // namespace engine::detail
