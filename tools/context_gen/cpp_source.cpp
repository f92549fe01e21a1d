/*
 * Renders bytes as C++ source text and puts finished text on disk. The two rendering functions
 * only build strings; write_file_atomically is the one that touches files.
 */
#include "cpp_source.hpp"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace vvgen {

std::string cpp_string_literal(std::string_view bytes) {
    std::string out = "\"";
    // Unsigned, as a negative char would pass the c < 0x20 test and turn UTF-8 bytes into escapes.
    for (unsigned char c : bytes) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '?':
            out += "\\?";
            break; // no trigraphs
        default:
            if (c < 0x20 || c == 0x7f) {
                // Three octal digits always, so a following digit cannot extend the escape.
                char escape[5];
                // Byte 0x01 followed by the digit 2 becomes \0012, which reads back as two
                // characters. The buffer holds the backslash, three digits and the zero.
                std::snprintf(escape, sizeof escape, "\\%03o", c);
                out += escape;
            } else {
                out += static_cast<char>(c); // UTF-8 stays as it is
            }
        }
    }
    out += '"';
    return out;
}

std::string cpp_byte_list(std::span<const std::uint8_t> bytes) {
    std::string out;
    // At most three digits, a comma and a line break per byte.
    out.reserve(bytes.size() * 5);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += std::to_string(bytes[i]);
        out += (i + 1 == bytes.size()) ? "" : ((i + 1) % 24 == 0 ? ",\n" : ",");
    }
    return out;
}

void write_file_atomically(const std::filesystem::path& path, std::string_view content) {
    const auto temporary = std::filesystem::path(path.string() + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Closing before the test makes a failed final flush visible in the stream state, so the
        // rename is not reached with a truncated temporary.
        out.close();
        if (!out) {
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, path);
}

} // namespace vvgen
