// SAVER_CAPTURE_DIR: every frame shown is written there as a PNG file:
// unit<N>-frame<NNNNN>.png for the presents of the device on adapter N,
// window<N>-frame<NNNNN>.png for the GDI paints of the N-th top-level
// window; NNNNN counts that source's frames over the whole process. With
// SAVER_CAPTURE_INTERVAL, only the frames whose number is a multiple of it
// are written; with SAVER_CAPTURE_FRAMES, none from that number on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <windef.h>

namespace platform::window {

class FrameCapture {
public:
    FrameCapture(std::string kind, UINT index);
    // Counts a frame shown; its number when it is to be written.
    std::optional<uint64_t> NextFrame();
    // bgra: width x height pixels, B, G, R, A bytes, rows top first.
    void Write(uint64_t frame, const std::vector<uint8_t>& bgra, int width, int height);

private:
    std::string kind_;
    UINT index_;
    std::optional<std::filesystem::path> directory_;
};

// Writes an opaque RGB PNG; false on any failure.
bool WritePng(const std::filesystem::path& path, const std::vector<uint8_t>& bgra, int width, int height);

}  // namespace platform::window
