// A list of listeners a UI element calls (a button's click, a slider's new value). Listeners may add or
// remove listeners, or destroy the element, while they run: the call walks a copy.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    void AddListener(std::function<void(Args...)> fn) { _listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t listenerCount() const { return _listeners.size(); }
    void Invoke(Args... args) const {
        auto snapshot = _listeners;
        for (auto& fn : snapshot)
            if (fn) fn(args...);
    }

private:
    std::vector<std::function<void(Args...)>> _listeners;
};

}  // namespace engine
