/*
 * Decompresses a whole Brotli stream held in memory, looping over the streaming decoder and
 * enlarging the output buffer until the stream ends or fails.
 */
#include "context/brotli_blob.hpp"

#include <algorithm>
#include <brotli/decode.h>
#include <memory>
#include <string>

namespace vv {

Result<std::vector<std::uint8_t>> decompress_brotli(std::span<const std::uint8_t> stream) {
    std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
    if (!decoder) {
        return error("brotli decoder unavailable");
    }
    // The table stores no sizes; start from a guess and grow.
    std::vector<std::uint8_t> out(std::max<std::size_t>(stream.size() * 4, 4096));
    std::size_t in_left = stream.size();
    const std::uint8_t* in = stream.data();
    std::size_t produced = 0;
    for (;;) {
        // Recomputed each round because resize may move the buffer; the input pointer and count
        // carry over, so decoding resumes where it stopped.
        std::size_t out_left = out.size() - produced;
        std::uint8_t* next_out = out.data() + produced;
        const BrotliDecoderResult result =
            BrotliDecoderDecompressStream(decoder.get(), &in_left, &in, &out_left, &next_out, nullptr);
        produced = out.size() - out_left;
        if (result == BROTLI_DECODER_RESULT_SUCCESS) {
            if (in_left != 0) {
                return error("brotli stream has trailing bytes");
            }
            out.resize(produced);
            return out;
        }
        if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
            out.resize(out.size() * 2);
            continue;
        }
        // All input was offered from the start, so a request for more means the stream was cut
        // short.
        if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) {
            return error("brotli stream is truncated");
        }
        return error(std::string("brotli stream is corrupt: ") +
                     BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())));
    }
}

} // namespace vv
