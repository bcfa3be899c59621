// The compressed .x encodings: MSZIP blocks after the 16-byte header.
#pragma once

#include <windef.h>

#include <span>
#include <vector>

namespace platform::d3dx9 {

// Far above any real mesh: a few kilobytes of blank blocks state gigabytes.
inline constexpr size_t kMaxInflatedXBody = size_t{64} << 20;

// Inflates the blocks that follow the header into the uncompressed body.
// Fails on a block that does not inflate to exactly its stated size, on
// output beyond the size the file states, and, with a line on stderr, on a
// stated size past kMaxInflatedXBody.
bool InflateMszip(std::span<const BYTE> compressed, std::vector<BYTE>& body);

}  // namespace platform::d3dx9
