#pragma once
// A multicast event: handlers are added and removed by the id Add returns, raised in order of
// adding. A handler may add or remove handlers while the event is raised; removed ones are not
// called.

#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler h) {
        handlers_.push_back({nextId_, std::move(h)});
        return nextId_++;
    }
    void Remove(int id) {
        for (auto& e : handlers_)
            if (e.id == id) e.id = 0;
        if (raising_ == 0) Compact();
    }
    void Clear() {
        for (auto& e : handlers_) e.id = 0;
        if (raising_ == 0) Compact();
    }
    bool Empty() const {
        for (auto& e : handlers_)
            if (e.id != 0) return false;
        return true;
    }
    void Raise(Args... args) {
        ++raising_;
        const size_t n = handlers_.size();  // handlers added meanwhile wait for the next raise
        for (size_t i = 0; i < n; ++i) {
            if (handlers_[i].id == 0) continue;
            Handler h = handlers_[i].fn;  // a copy: the handler may remove itself
            h(args...);
        }
        if (--raising_ == 0) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

  private:
    struct Entry {
        int     id;
        Handler fn;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> handlers_;
    int                nextId_  = 1;
    int                raising_ = 0;
};
