#pragma once
// A value or an error sentence. Command bodies answer with this; the dispatcher alone turns it into resolve
// or reject, so the error text reaches the page unchanged.

#include <string>
#include <utility>
#include <variant>

namespace vv {

struct Error {
    std::string message;
};

inline Error error(std::string message) {
    return Error{std::move(message)};
}

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Error e) : m_state(std::in_place_index<1>, std::move(e)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const std::string& error() const { return std::get<1>(m_state).message; }
    Error take_error() && { return std::get<1>(std::move(m_state)); }

private:
    std::variant<T, Error> m_state;
};

// Success without a value.
struct Unit {};
using Status = Result<Unit>;
inline Status ok() {
    return Unit{};
}

} // namespace vv
