#pragma once
// The managed state of the application: each type is registered once at start-up and looked up by its type.

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace vv {

class StateRegistry {
public:
    // Registering a type twice is a start-up error, reported once rather than silently replacing the first.
    template <class T>
    void manage(std::shared_ptr<T> state) {
        auto [it, inserted] = m_states.emplace(std::type_index(typeid(T)), std::move(state));
        if (!inserted) {
            throw std::logic_error(std::string("state registered twice: ") + typeid(T).name());
        }
    }

    template <class T>
    T* try_get() const {
        auto it = m_states.find(std::type_index(typeid(T)));
        if (it == m_states.end()) {
            return nullptr;
        }
        return std::any_cast<std::shared_ptr<T>>(it->second).get();
    }

    // Looking up a type that was never registered is a programming error.
    template <class T>
    T& get() const {
        if (T* state = try_get<T>()) {
            return *state;
        }
        throw std::logic_error(std::string("state not managed: ") + typeid(T).name());
    }

private:
    std::unordered_map<std::type_index, std::any> m_states;
};

} // namespace vv
