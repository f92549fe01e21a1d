#pragma once
// The last bytes of a stream: a ring of fixed capacity, so keeping the tail of a long output costs no
// copying.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vv::code {

class OutputTail {
public:
    explicit OutputTail(std::size_t capacity) : m_capacity(capacity) {}

    // Afterwards the tail holds the last min(total, capacity) bytes ever appended.
    void append(std::string_view bytes);
    std::string contents() const;
    std::size_t size() const { return m_data.size(); }

private:
    std::size_t m_capacity;
    std::vector<char> m_data;
    // Oldest byte once the ring is full.
    std::size_t m_head = 0;
};

} // namespace vv::code
