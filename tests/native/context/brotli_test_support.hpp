/*
 * Compresses test text with the real brotli encoder, so that tests can build asset blobs in
 * memory.
 */
#pragma once
#include <brotli/encode.h>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace vv::testing {

inline std::vector<std::uint8_t> brotli(std::string_view text, int quality = 5) {
    std::size_t size = BrotliEncoderMaxCompressedSize(text.size());
    // The bound is 0 when it would overflow size_t, hence the second size.
    std::vector<std::uint8_t> out(size ? size : text.size() + 64);
    size = out.size();
    if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                               reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data())) {
        throw std::runtime_error("brotli compression failed");
    }
    out.resize(size);
    return out;
}

} // namespace vv::testing
