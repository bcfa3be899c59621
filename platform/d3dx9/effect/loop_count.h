// How many times a counting loop runs, where its header and body make it
// plain when compiled: "for (int i = A; i < B; i += C)" (or <=, >, >=, !=,
// and ++ or --) with A, B and C integer literals or named integer
// constants, and a body that leaves i alone.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>

#include "d3dx9/effect/glsl_tokens.h"

namespace platform::d3dx9 {

using GlslConstants = std::map<std::string_view, std::int64_t>;

struct ForLoopParts {
    std::span<const GlslToken> init, condition, step, body;
};

// Nothing for a loop of another form, or one that would never end.
std::optional<std::uint64_t> CountedLoopRuns(const ForLoopParts& loop, const GlslConstants& constants);

// The value of an integer literal ("12", "0x1F", "017", "3u").
std::optional<std::int64_t> GlslInteger(std::string_view literal);

}  // namespace platform::d3dx9
