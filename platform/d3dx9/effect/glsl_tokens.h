// GLSL split into tokens, comments left out: enough to find a stage's
// functions, statements and loops.
#pragma once

#include <string_view>
#include <vector>

namespace platform::d3dx9 {

// Preprocessing: a directive's line, or a backslash (which may join lines).
enum class GlslTokenKind { Name, Number, Punctuator, Preprocessing };

struct GlslToken {
    GlslTokenKind kind;
    std::string_view text;
    size_t offset;          // in the code
    int line;               // from 1
};

std::vector<GlslToken> GlslTokens(std::string_view code);

}  // namespace platform::d3dx9
