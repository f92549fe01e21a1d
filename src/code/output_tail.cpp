/*
 * Keeps the end of a stream in a vector that first grows to the capacity and is then overwritten
 * in a circle. m_head stays 0 until the vector is full and afterwards marks the oldest byte, where
 * the next one is written. contents() relies on this to restore the order.
 */
#include "code/output_tail.hpp"

#include <algorithm>

namespace vv::code {

void OutputTail::append(std::string_view bytes) {
    if (m_capacity == 0) {
        return;
    }
    if (bytes.size() >= m_capacity) {
        bytes = bytes.substr(bytes.size() - m_capacity);
        m_data.assign(bytes.begin(), bytes.end());
        m_head = 0;
        return;
    }
    const std::size_t room = m_capacity - m_data.size();
    if (room > 0) {
        const std::size_t n = std::min(room, bytes.size());
        // Grow geometrically but never past the capacity, so the memory stays bounded.
        if (m_data.size() + n > m_data.capacity()) {
            m_data.reserve(std::min(m_capacity, std::max(m_data.size() + n, 2 * m_data.capacity())));
        }
        m_data.insert(m_data.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        bytes.remove_prefix(n);
    }
    // Full: overwrite the oldest bytes in place.
    while (!bytes.empty()) {
        const std::size_t n = std::min(m_capacity - m_head, bytes.size());
        std::copy_n(bytes.begin(), n, m_data.begin() + static_cast<std::ptrdiff_t>(m_head));
        // With capacity 4, "abcd" followed by "ef" leaves "efcd" and head 2, which contents()
        // reads as "cd" then "ef".
        m_head = (m_head + n) % m_capacity;
        bytes.remove_prefix(n);
    }
}

std::string OutputTail::contents() const {
    std::string out;
    out.reserve(m_data.size());
    out.append(m_data.begin() + static_cast<std::ptrdiff_t>(m_head), m_data.end());
    out.append(m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(m_head));
    return out;
}

} // namespace vv::code
