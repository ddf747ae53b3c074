/*
 * Turns the text of a tile layer into 32-bit GIDs of a known count. decodeLayerData picks the
 * path: CSV goes straight to parseCsv, while base64 text becomes bytes, passes through zlib or
 * zstd when compressed, and is then assembled four bytes at a time. The expected count is enforced
 * on both paths, so too much or too little data is an error. No state is kept between calls, and
 * after a failure the output may hold partial results.
 */
#include "engine/formats/tmx/TMXLayerData.h"

#include <zlib.h>
#include <zstd.h>

#include <array>
#include <climits>

namespace engine {
namespace tmx {
namespace {

// Maps a character to its 6-bit value, or to -1 outside the alphabet. The padding sign is also -1
// here, so the decoder has to handle it before the lookup.
constexpr std::array<std::int8_t, 256> makeBase64Table()
{
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) {
        v = -1;
    }
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr auto kBase64 = makeBase64Table();

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

// Each symbol adds 6 bits, and a byte leaves as soon as 8 are waiting. "AQID" has the values 0,
// 16, 8 and 3: the second symbol completes byte 1, the third byte 2 and the fourth byte 3.
// Whitespace is skipped anywhere, and empty text decodes to no bytes.
bool decodeBase64(std::string_view text, std::string& out, std::string& error)
{
    out.clear();
    out.reserve(text.size() / 4 * 3);
    std::uint32_t accumulator = 0;
    int bits = 0;
    int padding = 0;
    std::size_t symbols = 0;
    for (const char c : text) {
        if (isSpace(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        const int value = kBase64[static_cast<unsigned char>(c)];
        if (value < 0 || padding > 0) {
            error = value < 0 ? "bad base64 character" : "base64 data after padding";
            return false;
        }
        ++symbols;
        // Bytes already written stay in the upper bits and eventually shift out, which is harmless
        // for an unsigned type; the 0xFF mask below cuts them off.
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((accumulator >> bits) & 0xFFu));
        }
    }
    // Padding counts as symbols, so "QQ==" passes and a bare "QQ" does not. "A===" also has four
    // symbols, but its three padding signs rule it out.
    if (symbols % 4 != 0 || padding > 2) {
        error = "truncated base64 data";
        return false;
    }
    return true;
}

bool inflateExactly(const std::string& compressed, std::size_t expectedSize, std::string& out, std::string& error)
{
    // zlib counts in uInt. The second test uses >= because the buffer is one byte larger than
    // expectedSize and that sum must fit as well.
    if (compressed.size() > UINT_MAX || expectedSize >= UINT_MAX) {
        error = "compressed data too large";
        return false;
    }
    z_stream stream{};
    // 15 + 32: detect a zlib or a gzip header by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        error = "cannot start zlib";
        return false;
    }
    // The spare byte tells an exact fit from an overrun: if it gets filled, the stream holds more
    // than expected.
    out.assign(expectedSize + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    // With Z_FINISH, zlib reports Z_BUF_ERROR whenever it could not reach the end in one call.
    // That counts as final only if the call neither read nor wrote anything; otherwise the loop
    // tries again, so cut-off input stops on the next call.
    while (status == Z_OK && stream.avail_out > 0) {
        const uInt inBefore = stream.avail_in;
        const uInt outBefore = stream.avail_out;
        status = inflate(&stream, Z_FINISH);
        const bool progressed = stream.avail_in != inBefore || stream.avail_out != outBefore;
        if (status == Z_BUF_ERROR && progressed) {
            status = Z_OK;
        }
    }
    const std::size_t produced = out.size() - stream.avail_out;
    inflateEnd(&stream);
    if (status != Z_STREAM_END && status != Z_OK && status != Z_BUF_ERROR) {
        error = stream.msg ? std::string("bad compressed data: ") + stream.msg : "bad compressed data";
        return false;
    }
    // For 16 expected bytes, 16 produced without an end of stream is truncated, 12 with a proper
    // end is too little, and 17 is too much whether or not the end was reached.
    if (status != Z_STREAM_END && produced <= expectedSize) {
        error = "truncated compressed data";
        return false;
    }
    if (produced != expectedSize) {
        error = produced > expectedSize ? "more tile data than the layer holds" : "less tile data than the layer holds";
        return false;
    }
    out.resize(expectedSize);
    return true;
}

bool decompressZstdExactly(const std::string& compressed, std::size_t expectedSize, std::string& out,
                           std::string& error)
{
    ZSTD_DStream* stream = ZSTD_createDStream();
    if (!stream) {
        error = "cannot start zstd";
        return false;
    }
    // The frame header may claim any size; the output buffer is what bounds
    // the work, whatever it says.
    out.assign(expectedSize + 1, '\0');
    ZSTD_inBuffer in{compressed.data(), compressed.size(), 0};
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    std::size_t status = 1;
    while (output.pos < output.size) {
        const std::size_t inBefore = in.pos;
        const std::size_t outBefore = output.pos;
        status = ZSTD_decompressStream(stream, &output, &in);
        if (ZSTD_isError(status)) {
            error = std::string("bad compressed data: ") + ZSTD_getErrorName(status);
            ZSTD_freeDStream(stream);
            return false;
        }
        // A status of 0 means one frame is finished and flushed. If input remains, the loop goes
        // on with the next frame, appending to the same output.
        if (status == 0 && in.pos == in.size) {
            break;  // the last frame is complete and nothing follows
        }
        if (in.pos == inBefore && output.pos == outBefore) {
            break;  // input used up in the middle of a frame
        }
    }
    ZSTD_freeDStream(stream);
    const std::size_t produced = output.pos;
    // Must come before the status test: filling the spare byte can stop the loop in the middle of
    // a frame, where the nonzero status would wrongly read as truncation.
    if (produced > expectedSize) {
        error = "more tile data than the layer holds";
        return false;
    }
    if (status != 0) {
        error = "truncated compressed data";
        return false;
    }
    if (produced != expectedSize) {
        error = "less tile data than the layer holds";
        return false;
    }
    out.resize(expectedSize);
    return true;
}

bool parseCsv(std::string_view text, std::size_t expectedCount, std::vector<std::uint32_t>& out, std::string& error)
{
    out.clear();
    out.reserve(expectedCount);
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipSpace = [&] {
        while (i < n && isSpace(text[i])) {
            ++i;
        }
    };
    skipSpace();
    // Blank text is valid only for a layer of zero tiles.
    if (i == n) {
        if (expectedCount == 0) {
            return true;
        }
        error = "no tile data";
        return false;
    }
    while (true) {
        skipSpace();
        if (i == n || text[i] < '0' || text[i] > '9') {
            error = "bad CSV value";
            return false;
        }
        // 64 bits wide so that the range test after each digit sees the true value: the largest
        // accepted number times ten plus nine still fits.
        std::uint64_t value = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
            if (value > 0xFFFFFFFFull) {
                error = "CSV value out of range";
                return false;
            }
            ++i;
        }
        // Checked before the push, so the list never outgrows the space reserved for it, however
        // long the text is.
        if (out.size() == expectedCount) {
            error = "more tile data than the layer holds";
            return false;
        }
        out.push_back(static_cast<std::uint32_t>(value));
        skipSpace();
        if (i == n) {
            break;
        }
        if (text[i] != ',') {
            error = "bad CSV separator";
            return false;
        }
        // After a comma the text may end, so "1,2," gives two values, but "1,,2" fails at the top
        // of the loop as a bad value.
        ++i;
        skipSpace();
        // The editor never writes one, but a trailing comma is harmless.
        if (i == n) {
            break;
        }
    }
    if (out.size() != expectedCount) {
        error = "less tile data than the layer holds";
        return false;
    }
    return true;
}

bool decodeLayerData(const std::string& encoding, const std::string& compression, std::string_view text,
                     std::size_t expectedCount, std::vector<std::uint32_t>& out, std::string& error)
{
    if (encoding == "csv") {
        if (!compression.empty()) {
            error = "CSV data cannot be compressed";
            return false;
        }
        return parseCsv(text, expectedCount, out, error);
    }
    if (encoding != "base64") {
        error = "unknown data encoding '" + encoding + "'";
        return false;
    }
    if (!compression.empty() && compression != "zlib" && compression != "gzip" && compression != "zstd") {
        error = "unknown compression '" + compression + "'";
        return false;
    }
    std::string bytes;
    if (!decodeBase64(text, bytes, error)) {
        return false;
    }
    const std::size_t expectedBytes = expectedCount * 4;
    if (!compression.empty()) {
        std::string inflated;
        const bool unpacked = compression == "zstd" ? decompressZstdExactly(bytes, expectedBytes, inflated, error)
                                                    : inflateExactly(bytes, expectedBytes, inflated, error);
        if (!unpacked) {
            return false;
        }
        // From here on both the compressed and the plain path have exactly expectedBytes bytes in
        // the same variable.
        bytes.swap(inflated);
    } else if (bytes.size() != expectedBytes) {
        error = bytes.size() > expectedBytes ? "more tile data than the layer holds"
                                             : "less tile data than the layer holds";
        return false;
    }
    out.resize(expectedCount);
    for (std::size_t k = 0; k < expectedCount; ++k) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + k * 4);
        // Built byte by byte, so neither the host's byte order nor the alignment of the buffer
        // matters: 01 02 00 00 gives 513.
        out[k] = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                 (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    return true;
}

} // namespace tmx
} // namespace engine
