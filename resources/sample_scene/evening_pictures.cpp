#include "evening_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "dds_painter.h"

namespace sample_evening {
namespace {

using sample_pictures::Clamp01;
using sample_pictures::Disc;
using sample_pictures::kClear;
using sample_pictures::PaintDds;
using sample_pictures::Rgba;

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

// A fixed scatter in [0, 1), well mixed: the same picture on every build.
float Scatter(int i, int salt) {
    unsigned h = static_cast<unsigned>(i) * 0x9E3779B9u + static_cast<unsigned>(salt) * 0x85EBCA6Bu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

// The distance between two coordinates on a tile that wraps.
float Wrapped(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 1.0f - d);
}

// Distance from (x, y) to the segment from a to b.
float ToSegment(float x, float y, std::array<float, 2> a, std::array<float, 2> b) {
    const float dx = b[0] - a[0], dy = b[1] - a[1];
    const float t = std::clamp(((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - a[0] - t * dx, y - a[1] - t * dy);
}

}  // namespace

std::vector<BYTE> BirdFrame(int frame, int frames) {
    // The wing tips swing from high above the body to below it.
    const float lift = 0.38f * std::cos(kTurn * static_cast<float>(frame) / static_cast<float>(frames));
    return PaintDds(64, 32, [lift](float u, float v) {
        const Rgba dark{0.1f, 0.09f, 0.13f, 1.0f};
        if (Disc(u, v, 0.52f, 0.55f, 0.16f, 0.1f) < 1 || Disc(u, v, 0.7f, 0.5f, 0.06f, 0.09f) < 1) return dark;
        const float out = std::fabs(u - 0.5f) / 0.42f;
        if (out > 1) return kClear;
        // Each wing bends from the shoulder, thinning to its tip.
        const float line = 0.55f - lift * out * out - 0.08f * out;
        const float half = 0.1f * (1.0f - 0.8f * out);
        return std::fabs(v - line) < half ? dark : kClear;
    });
}

std::vector<BYTE> SeedTuft() {
    return PaintDds(32, 32, [](float u, float v) {
        const float d = Disc(u, v, 0.5f, 0.38f, 0.34f, 0.3f);
        if (d < 1) return Rgba{1.0f, 1.0f, 0.97f, 0.85f * Clamp01(1.2f - d)};
        const bool stalk = std::fabs(u - 0.5f) < 0.03f && v > 0.6f && v < 0.95f;
        return stalk ? Rgba{0.75f, 0.7f, 0.55f, 1.0f} : kClear;
    });
}

std::vector<BYTE> MistWisp() {
    return PaintDds(128, 64, [](float u, float v) {
        const float ripple = 0.08f * std::sin(kTurn * (u * 2.0f + 0.2f));
        const float d = Disc(u, v + ripple * (1.0f - v), 0.5f, 0.55f, 0.48f, 0.36f);
        return Rgba{0.92f, 0.92f, 0.96f, 0.75f * Clamp01(1.0f - d) * Clamp01(1.0f - d)};
    });
}

std::vector<BYTE> LightningFlash() {
    // Inside the picture's ends, so that the glow fades out before them.
    constexpr std::array<std::array<float, 2>, 6> kPath = {
        {{0.52f, 0.15f}, {0.38f, 0.6f}, {0.62f, 0.95f}, {0.42f, 1.4f}, {0.56f, 1.65f}, {0.48f, 1.85f}}};
    constexpr std::array<std::array<float, 2>, 2> kFork = {{{0.62f, 0.95f}, {0.78f, 1.3f}}};
    return PaintDds(64, 128, [&](float u, float v) {
        // Across is one unit, down two: distances in the same measure.
        const float y = 2.0f * v;
        float d = ToSegment(u, y, kFork[0], kFork[1]) * 1.6f;
        for (size_t i = 0; i + 1 < kPath.size(); ++i) d = std::min(d, ToSegment(u, y, kPath[i], kPath[i + 1]));
        if (d < 0.025f) return Rgba{1.0f, 1.0f, 1.0f, 1.0f};
        return Rgba{0.7f, 0.8f, 1.0f, 0.7f * std::exp(-(d / 0.1f) * (d / 0.1f))};
    });
}

std::vector<BYTE> LanternFrame(int frame, int frames) {
    const float flicker = 0.5f + 0.5f * Scatter(frame, 3 + frames);
    return PaintDds(32, 32, [flicker](float u, float v) {
        const float d = std::sqrt(Disc(u, v, 0.5f, 0.5f, 0.5f, 0.5f));
        if (d < 0.22f) return Rgba{1.0f, 0.95f, 0.8f, 1.0f};
        return Rgba{1.0f, 0.75f, 0.4f, Clamp01(1.0f - d) * (0.45f + 0.5f * flicker)};
    });
}

std::vector<BYTE> SnowFrame(int frame, int frames) {
    constexpr int kFlakes = 24;
    const float fallen = static_cast<float>(frame) / static_cast<float>(frames);
    return PaintDds(96, 96, [fallen](float u, float v) {
        float alpha = 0;
        for (int i = 0; i < kFlakes; ++i) {
            // Each flake sways a little as it falls.
            const float x = std::fmod(Scatter(i, 1) + 0.03f * std::sin(kTurn * (fallen + Scatter(i, 2))) + 1.0f, 1.0f);
            const float y = std::fmod(Scatter(i, 3) + fallen, 1.0f);
            const float r = 0.012f + 0.008f * Scatter(i, 4);
            const float d = std::hypot(Wrapped(u, x), Wrapped(v, y)) / r;
            alpha = std::max(alpha, Clamp01(1.5f - d));
        }
        return Rgba{1.0f, 1.0f, 1.0f, 0.9f * alpha};
    });
}

std::vector<BYTE> GlitterFrame(int frame, int frames) {
    constexpr int kGlints = 10;
    return PaintDds(64, 64, [frame, frames](float u, float v) {
        float alpha = 0;
        for (int i = 0; i < kGlints; ++i) {
            // A glint lights in two of every `frames` frames, its own two.
            const int lit = static_cast<int>(Scatter(i, 5) * static_cast<float>(frames));
            if (frame != lit && frame != (lit + 1) % frames) continue;
            const float d = Disc(Wrapped(u, Scatter(i, 6)), Wrapped(v, Scatter(i, 7)), 0.0f, 0.0f, 0.09f, 0.022f);
            alpha = std::max(alpha, Clamp01(1.0f - d));
        }
        return Rgba{1.0f, 0.86f, 0.6f, alpha};
    });
}

}  // namespace sample_evening
