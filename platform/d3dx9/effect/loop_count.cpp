#include "d3dx9/effect/loop_count.h"

#include <array>
#include <cstdlib>
#include <string>

namespace platform::d3dx9 {
namespace {

constexpr std::array<std::string_view, 13> kAssignments = {"=",  "+=", "-=",  "*=",  "/=", "%=", "<<=",
                                                           ">>=", "&=", "|=", "^=", "++", "--"};

bool IsAssignment(std::string_view text) {
    for (const std::string_view assignment : kAssignments) {
        if (text == assignment) return true;
    }
    return false;
}

std::optional<std::int64_t> Value(std::span<const GlslToken> tokens, const GlslConstants& constants) {
    const bool negative = !tokens.empty() && tokens[0].text == "-";
    if (negative) tokens = tokens.subspan(1);
    if (tokens.size() != 1) return std::nullopt;
    std::optional<std::int64_t> value;
    if (tokens[0].kind == GlslTokenKind::Number) {
        value = GlslInteger(tokens[0].text);
    } else if (const auto found = constants.find(tokens[0].text); found != constants.end()) {
        value = found->second;
    }
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

// The body changes the counter: the loop's count is not its header's.
bool Changes(std::span<const GlslToken> body, std::string_view counter) {
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i].text != counter) continue;
        if (i + 1 < body.size() && IsAssignment(body[i + 1].text)) return true;
        if (i > 0 && (body[i - 1].text == "++" || body[i - 1].text == "--")) return true;
    }
    return false;
}

// "i++", "++i", "i--", "--i", "i += C" or "i -= C": the counter's stride.
std::optional<std::int64_t> Stride(std::span<const GlslToken> step, std::string_view counter,
                                   const GlslConstants& constants) {
    if (step.size() == 2) {
        const bool after = step[0].text == counter, before = step[1].text == counter;
        const std::string_view op = after ? step[1].text : step[0].text;
        if (!after && !before) return std::nullopt;
        if (op == "++") return 1;
        if (op == "--") return -1;
        return std::nullopt;
    }
    if (step.size() < 3 || step[0].text != counter) return std::nullopt;
    const auto value = Value(step.subspan(2), constants);
    if (!value) return std::nullopt;
    if (step[1].text == "+=") return *value;
    if (step[1].text == "-=") return -*value;
    return std::nullopt;
}

std::optional<std::uint64_t> Runs(std::string_view op, std::int64_t from, std::int64_t to, std::int64_t stride) {
    const auto whole = [](std::int64_t distance, std::int64_t step) {
        return static_cast<std::uint64_t>((distance + step - 1) / step);
    };
    if (op == "<" || op == "<=") {
        const std::int64_t distance = to - from + (op == "<=" ? 1 : 0);
        if (distance <= 0) return 0;
        if (stride <= 0) return std::nullopt;
        return whole(distance, stride);
    }
    if (op == ">" || op == ">=") {
        const std::int64_t distance = from - to + (op == ">=" ? 1 : 0);
        if (distance <= 0) return 0;
        if (stride >= 0) return std::nullopt;
        return whole(distance, -stride);
    }
    if (op == "!=") {
        const std::int64_t distance = to - from;
        if (distance == 0) return 0;
        if (stride == 0 || distance % stride != 0 || distance / stride < 0) return std::nullopt;
        return static_cast<std::uint64_t>(distance / stride);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> GlslInteger(std::string_view literal) {
    if (literal.empty() || literal.size() > 16) return std::nullopt;
    if (literal.back() == 'u' || literal.back() == 'U') literal.remove_suffix(1);
    const std::string copy(literal);
    char* end = nullptr;
    const unsigned long long value = std::strtoull(copy.c_str(), &end, 0);
    if (copy.empty() || end != copy.c_str() + copy.size() || value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::optional<std::uint64_t> CountedLoopRuns(const ForLoopParts& loop, const GlslConstants& constants) {
    std::span<const GlslToken> init = loop.init;
    if (!init.empty() && (init[0].text == "int" || init[0].text == "uint")) init = init.subspan(1);
    if (init.size() < 3 || init[0].kind != GlslTokenKind::Name || init[1].text != "=") return std::nullopt;
    const std::string_view counter = init[0].text;
    const auto from = Value(init.subspan(2), constants);
    const std::span<const GlslToken> condition = loop.condition;
    if (!from || condition.size() < 3 || condition[0].text != counter) return std::nullopt;
    const auto to = Value(condition.subspan(2), constants);
    const auto stride = Stride(loop.step, counter, constants);
    if (!to || !stride || Changes(loop.body, counter)) return std::nullopt;
    return Runs(condition[1].text, *from, *to, *stride);
}

}  // namespace platform::d3dx9
