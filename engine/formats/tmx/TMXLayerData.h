#pragma once
// Decoding of a tile layer's <data> text: CSV, or base64 holding
// little-endian 32-bit GIDs, optionally zlib-, gzip- or zstd-compressed. Each
// function fills `error` with a short reason when it fails.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace tmx {

bool decodeBase64(std::string_view text, std::string& out, std::string& error);

// Inflates a zlib or gzip stream that must hold exactly `expectedSize` bytes;
// it never produces more than that plus one byte, so a small hostile stream
// cannot balloon.
bool inflateExactly(const std::string& compressed, std::size_t expectedSize, std::string& out, std::string& error);

// The same bound for a zstd stream (one or more frames).
bool decompressZstdExactly(const std::string& compressed, std::size_t expectedSize, std::string& out,
                           std::string& error);

// Exactly `expectedCount` unsigned 32-bit numbers separated by commas.
bool parseCsv(std::string_view text, std::size_t expectedCount, std::vector<std::uint32_t>& out, std::string& error);

// `encoding` is "csv" or "base64"; `compression` is "", "zlib", "gzip" or "zstd".
bool decodeLayerData(const std::string& encoding, const std::string& compression, std::string_view text,
                     std::size_t expectedCount, std::vector<std::uint32_t>& out, std::string& error);

} // namespace tmx
} // namespace engine
