#pragma once
// A mutex-guarded value that remembers a panic. A guard destroyed while an exception unwinds through its
// scope marks the lock poisoned, and later lock() calls report it, so a half-updated state is never trusted
// silently. Callers that must go on regardless (the table of running commands) use lock_ignoring_poison().
//
// Thread: never hold a guard across a wait on a process, a dialog or a page.

#include <exception>
#include <mutex>
#include <optional>

namespace vv {

template <class T>
class Poisonable {
public:
    class Guard {
    public:
        Guard(Guard&& other) noexcept
            : m_owner(other.m_owner), m_lock(std::move(other.m_lock)), m_exceptions(other.m_exceptions) {
            other.m_owner = nullptr;
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        Guard& operator=(Guard&&) = delete;
        ~Guard() {
            if (m_owner && std::uncaught_exceptions() > m_exceptions) {
                m_owner->m_poisoned = true;
            }
        }
        T& operator*() { return m_owner->m_value; }
        T* operator->() { return &m_owner->m_value; }

    private:
        friend class Poisonable;
        explicit Guard(Poisonable& owner)
            : m_owner(&owner), m_lock(owner.m_mutex), m_exceptions(std::uncaught_exceptions()) {}
        Poisonable* m_owner;
        std::unique_lock<std::mutex> m_lock;
        int m_exceptions;
    };

    Poisonable() = default;
    explicit Poisonable(T value) : m_value(std::move(value)) {}

    // No guard when the lock is poisoned.
    std::optional<Guard> lock() {
        Guard guard(*this);
        if (m_poisoned) {
            return std::nullopt;
        }
        return std::optional<Guard>(std::move(guard));
    }

    Guard lock_ignoring_poison() { return Guard(*this); }

    bool poisoned() {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_poisoned;
    }

private:
    std::mutex m_mutex;
    bool m_poisoned = false;
    T m_value{};
};

} // namespace vv
