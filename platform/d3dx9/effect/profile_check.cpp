#include "d3dx9/effect/profile_check.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "d3dx9/effect/glsl_tokens.h"
#include "d3dx9/effect/loop_count.h"

namespace platform::d3dx9 {
namespace {

using Count = std::uint64_t;

// Far past every limit, and far from overflowing.
constexpr Count kSaturated = Count{1} << 40;
// Statements within statements: deeper code is refused, not followed.
constexpr int kMaxNesting = 200;

Count Add(Count a, Count b) { return std::min(a + b, kSaturated); }
Count Multiply(Count a, Count b) { return a != 0 && b > kSaturated / a ? kSaturated : std::min(a * b, kSaturated); }

struct Cost {
    Count slots = 0;     // its size
    Count executed = 0;  // its longest run
    Count flat = 0;      // its longest run with each loop in it as one instruction
    int depth = 0;       // its deepest loop nest

    Cost& operator+=(const Cost& other) {
        slots = Add(slots, other.slots);
        executed = Add(executed, other.executed);
        flat = Add(flat, other.flat);
        depth = std::max(depth, other.depth);
        return *this;
    }
};

// One of two branches runs: both take slots, the longer counts as run.
Cost Either(const Cost& a, const Cost& b) {
    return {Add(a.slots, b.slots), std::max(a.executed, b.executed), std::max(a.flat, b.flat),
            std::max(a.depth, b.depth)};
}

constexpr std::array<std::string_view, 34> kOperators = {
    "+",  "-",  "*",  "/",  "%",  "<",  ">",  "<=", ">=", "==",  "!=",  "&&", "||", "^^", "!",  "~",  "&",
    "|",  "^",  "<<", ">>", "?",  "+=", "-=", "*=", "/=", "%=", "<<=", ">>=", "&=", "|=", "^=", "++", "--"};
// Names that a parenthesis follows without a call.
constexpr std::array<std::string_view, 8> kNotCalls = {"if", "for", "while", "switch", "return", "do", "else", "case"};

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& set, std::string_view text) {
    return std::find(set.begin(), set.end(), text) != set.end();
}

class ProfileCheck {
public:
    ProfileCheck(std::string_view code, const ShaderProfile& profile)
        : code_(code), tokens_(GlslTokens(code)), profile_(profile) {}

    bool Run(HeldStage& held, ProfileFault& fault) {
        for (const GlslToken& token : tokens_) {
            if (token.kind == GlslTokenKind::Preprocessing) {
                const std::string_view word = token.text.substr(0, token.text.find_first_of(" \t"));
                Fail(token.line,
                     "\"" + std::string(word.substr(0, 16)) + "\": an effect's code takes no preprocessing");
            }
        }
        while (!fault_ && at_ < tokens_.size()) TopLevel();
        EveryLoopHeld();
        if (fault_) {
            fault = *fault_;
            return false;
        }
        held.code = Guarded();
        held.declarations = guards_.empty() ? std::string() : Declarations();
        return true;
    }

private:
    struct Insertion {
        size_t offset;
        std::string text;
    };
    // Operators and calls of an expression, and what the called functions cost.
    struct Expression {
        Count operations = 0;
        Cost calls;
        Cost AsCost() const {
            return {Add(operations, calls.slots), Add(operations, calls.executed), Add(operations, calls.flat),
                    calls.depth};
        }
    };

    std::string_view Text(size_t at) const { return at < tokens_.size() ? tokens_[at].text : std::string_view(); }
    int Line(size_t at) const { return tokens_[std::min(at, tokens_.size() - 1)].line; }
    std::string Limit(Count value) const { return std::to_string(value); }

    void Fail(int line, std::string what) {
        if (!fault_) fault_ = ProfileFault{line, std::move(what)};
    }

    // A loop keyword where no statement starts would run unguarded.
    void EveryLoopHeld() {
        for (size_t at = 0; at < tokens_.size(); ++at) {
            const std::string_view text = Text(at);
            if ((text == "for" || text == "while" || text == "do") &&
                !std::binary_search(held_.begin(), held_.end(), at)) {
                Fail(Line(at), "\"" + std::string(text) + "\" where no statement starts");
            }
        }
    }

    // A declaration up to its ";", or a function with its body.
    void TopLevel() {
        const size_t start = at_;
        int parentheses = 0;
        while (at_ < tokens_.size()) {
            const std::string_view text = Text(at_);
            if (text == "(") {
                ++parentheses;
            } else if (text == ")") {
                parentheses = std::max(0, parentheses - 1);
            } else if (parentheses == 0 && text == ";") {
                NoteConstant(start, at_);
                ++at_;
                return;
            } else if (parentheses == 0 && text == "{") {
                if (at_ > start && Text(at_ - 1) == ")") return Function(start);
                SkipBraces();  // a structure's or a block's members
                continue;
            }
            ++at_;
        }
    }

    void Function(size_t start) {
        size_t open = at_ - 1;
        for (int depth = 0; open > start; --open) {
            if (Text(open) == ")") ++depth;
            if (Text(open) == "(" && --depth == 0) break;
        }
        const bool named = open > start && tokens_[open - 1].kind == GlslTokenKind::Name;
        const std::string_view name = named ? Text(open - 1) : std::string_view();
        const int line = Line(open > start ? open - 1 : start);
        const Cost cost = Block();
        if (named) {
            Cost& known = functions_[name];
            known = Either(known, cost);
        }
        slots_ = Add(slots_, cost.slots);
        if (slots_ > profile_.instructionSlots) {
            Fail(line, "the code takes at least " + Limit(slots_) + " instruction slots; a " +
                           std::string(profile_.name) + " shader has " + Limit(profile_.instructionSlots));
        }
        if (name == "main" && cost.executed > profile_.executedInstructions) {
            Fail(line, "main runs at least " + Limit(cost.executed) + " instructions; a " +
                           std::string(profile_.name) + " shader runs at most " +
                           Limit(profile_.executedInstructions));
        }
    }

    void SkipBraces() {
        int depth = 0;
        do {
            if (Text(at_) == "{") ++depth;
            if (Text(at_) == "}") --depth;
            ++at_;
        } while (depth > 0 && at_ < tokens_.size());
    }

    // The index of the parenthesis closing the one at open, or the end.
    size_t Closing(size_t open) const {
        int depth = 0;
        for (size_t at = open; at < tokens_.size(); ++at) {
            if (Text(at) == "(") ++depth;
            if (Text(at) == ")" && --depth == 0) return at;
        }
        return tokens_.size();
    }

    Cost Statement() {
        if (at_ >= tokens_.size()) return {};
        if (nesting_ >= kMaxNesting) {
            Fail(Line(at_), "statements nest too deep");
            at_ = tokens_.size();
            return {};
        }
        ++nesting_;
        Cost cost;
        const std::string_view text = Text(at_);
        if (text == "{") {
            cost = Block();
        } else if (text == "for") {
            cost = For();
        } else if (text == "while") {
            cost = While();
        } else if (text == "do") {
            cost = Do();
        } else if (text == "if" || text == "switch") {
            cost = Branch();
        } else if (text == ";") {
            ++at_;
        } else if (text == "case" || text == "default") {
            // The label alone: the statement after it follows on its own.
            while (at_ < tokens_.size() && Text(at_) != ":") ++at_;
            ++at_;
        } else {
            cost = Simple();
        }
        --nesting_;
        return cost;
    }

    Cost Block() {
        ++at_;
        Cost cost;
        while (!fault_ && at_ < tokens_.size() && Text(at_) != "}") cost += Statement();
        if (at_ < tokens_.size()) ++at_;
        return cost;
    }

    // Up to its ";" (not taken past a "}" that ends the block around it).
    Cost Simple() {
        const size_t start = at_;
        int depth = 0;
        while (at_ < tokens_.size()) {
            const std::string_view text = Text(at_);
            if (text == "(" || text == "[") {
                ++depth;
            } else if (text == ")" || text == "]") {
                depth = std::max(0, depth - 1);
            } else if (depth == 0 && (text == ";" || text == "}")) {
                break;
            } else if (text == "{") {
                SkipBraces();
                continue;
            }
            ++at_;
        }
        NoteConstant(start, at_);
        const Expression expression = Measure(start, at_);
        if (Text(at_) == ";") ++at_;
        Expression statement = expression;
        statement.operations = std::max<Count>(statement.operations, 1);
        return statement.AsCost();
    }

    Cost Branch() {
        ++at_;
        Cost cost = Condition().AsCost();
        cost += Cost{2, 1, 1, 0};
        const Cost taken = Statement();
        Cost other;
        if (Text(at_) == "else") {
            ++at_;
            other = Statement();
            cost += Cost{1, 0, 0, 0};
        }
        cost += Either(taken, other);
        return cost;
    }

    // A parenthesised expression at the cursor, its extent kept for a guard.
    Expression Condition() {
        conditionStart_ = conditionEnd_ = at_;
        if (Text(at_) != "(") return {};
        const size_t close = Closing(at_);
        conditionStart_ = at_ + 1;
        conditionEnd_ = close;
        at_ = std::min(close + 1, tokens_.size());
        return Measure(conditionStart_, conditionEnd_);
    }

    Cost For() {
        const int line = Line(at_);
        held_.push_back(at_++);
        if (Text(at_) != "(") return {};
        const size_t open = at_, close = Closing(open);
        std::vector<size_t> separators;
        for (size_t at = open + 1, depth = 0; at < close; ++at) {
            if (Text(at) == "(" || Text(at) == "[") ++depth;
            if ((Text(at) == ")" || Text(at) == "]") && depth > 0) --depth;
            if (depth == 0 && Text(at) == ";") separators.push_back(at);
        }
        at_ = std::min(close + 1, tokens_.size());
        const size_t bodyStart = at_;
        const Cost body = Statement();
        if (separators.size() != 2) return body;  // not GLSL: its compiler says so
        const size_t first = separators[0], second = separators[1];
        const auto parts = [&](size_t from, size_t to) {
            return std::span<const GlslToken>(tokens_).subspan(from, to - from);
        };
        const ForLoopParts loop{parts(open + 1, first), parts(first + 1, second), parts(second + 1, close),
                                parts(bodyStart, at_)};
        Cost iteration = body;
        iteration += Measure(first + 1, second).AsCost();
        iteration += Measure(second + 1, close).AsCost();
        const Cost loopCost =
            Loop(line, CountedLoopRuns(loop, constants_), iteration, Measure(open + 1, first).AsCost());
        if (first + 1 == second) {
            guards_.push_back({tokens_[first].offset + 1, " " + Guard(iteration)});
        } else {
            Guard(first + 1, second, iteration);
        }
        return loopCost;
    }

    Cost While() {
        const int line = Line(at_);
        held_.push_back(at_++);
        const Expression condition = Condition();
        const size_t start = conditionStart_, end = conditionEnd_;
        Cost iteration = Statement();
        iteration += condition.AsCost();
        Guard(start, end, iteration);
        return Loop(line, std::nullopt, iteration, {});
    }

    Cost Do() {
        const int line = Line(at_);
        held_.push_back(at_++);
        Cost iteration = Statement();
        if (Text(at_) != "while") return iteration;  // not GLSL: its compiler says so
        held_.push_back(at_++);
        iteration += Condition().AsCost();
        Guard(conditionStart_, conditionEnd_, iteration);
        if (Text(at_) == ";") ++at_;
        return Loop(line, std::nullopt, iteration, {});
    }

    Cost Loop(int line, std::optional<Count> runs, const Cost& iteration, const Cost& start) {
        const std::string profile(profile_.name);
        if (profile_.loopNesting == 0) Fail(line, "a " + profile + " shader has no loops");
        const int depth = iteration.depth + 1;
        if (depth > profile_.loopNesting) {
            Fail(line, "loops nest " + std::to_string(depth) + " deep here; a " + profile + " shader nests them " +
                           std::to_string(profile_.loopNesting) + " deep at most");
        }
        if (runs && *runs > kMaxLoopCount) {
            Fail(line, "the loop runs " + Limit(*runs) + " times; a " + profile + " loop runs at most " +
                           Limit(kMaxLoopCount));
        }
        const Count executed =
            Add(Add(start.executed, 1), Multiply(runs.value_or(1), Add(iteration.executed, 1)));
        if (executed > profile_.executedInstructions) {
            Fail(line, "the loop runs at least " + Limit(executed) + " instructions; a " + profile +
                           " shader runs at most " + Limit(profile_.executedInstructions));
        }
        return {Add(Add(start.slots, 2), iteration.slots), executed, Add(start.flat, 1), depth};
    }

    // What one iteration adds to the run's count.
    std::string Guard(const Cost& iteration) const {
        const Count cost = std::min(Add(iteration.flat, 1), profile_.executedInstructions + 1);
        return "effectLoopStep(" + Limit(cost) + ")";
    }

    // The condition between start and end is true while the guard holds.
    void Guard(size_t start, size_t end, const Cost& iteration) {
        if (start >= end || end > tokens_.size()) return;  // no condition: not GLSL
        guards_.push_back({tokens_[start].offset, "("});
        guards_.push_back({tokens_[end - 1].offset + tokens_[end - 1].text.size(), ") && " + Guard(iteration)});
    }

    Expression Measure(size_t start, size_t end) const {
        Expression expression;
        for (size_t at = start; at < end; ++at) {
            const GlslToken& token = tokens_[at];
            if (token.kind == GlslTokenKind::Punctuator && OneOf(kOperators, token.text)) {
                ++expression.operations;
            } else if (token.kind == GlslTokenKind::Name && at + 1 < end && Text(at + 1) == "(" &&
                       !OneOf(kNotCalls, token.text)) {
                ++expression.operations;
                if (const auto called = functions_.find(token.text); called != functions_.end()) {
                    expression.calls += called->second;
                }
            }
        }
        return expression;
    }

    // "const int Name = 12": a count a loop may name.
    void NoteConstant(size_t start, size_t end) {
        size_t at = start;
        if (Text(at) != "const") return;
        ++at;
        while (Text(at) == "lowp" || Text(at) == "mediump" || Text(at) == "highp") ++at;
        if ((Text(at) != "int" && Text(at) != "uint") || at + 3 >= end || Text(at + 2) != "=") return;
        const std::string_view name = Text(at + 1);
        const bool negative = Text(at + 3) == "-";
        const size_t value = at + 3 + (negative ? 1 : 0);
        if (value + 1 != end || tokens_[value].kind != GlslTokenKind::Number) return;
        if (const auto literal = GlslInteger(Text(value))) constants_[name] = negative ? -*literal : *literal;
    }

    std::string Guarded() const {
        std::vector<Insertion> insertions = guards_;
        std::stable_sort(insertions.begin(), insertions.end(),
                         [](const Insertion& a, const Insertion& b) { return a.offset < b.offset; });
        std::string code;
        size_t copied = 0;
        for (const Insertion& insertion : insertions) {
            code.append(code_.substr(copied, insertion.offset - copied)).append(insertion.text);
            copied = insertion.offset;
        }
        return code.append(code_.substr(copied));
    }

    std::string Declarations() const {
        const std::string limit = Limit(profile_.executedInstructions);
        return "int effectLoopCost = 0;\n"
               "bool effectLoopStep(int cost) {\n"
               "    effectLoopCost = min(effectLoopCost + cost, " + limit + " + 1);\n"
               "    return effectLoopCost <= " + limit + ";\n"
               "}\n";
    }

    std::string_view code_;
    std::vector<GlslToken> tokens_;
    const ShaderProfile& profile_;
    size_t at_ = 0;
    int nesting_ = 0;
    size_t conditionStart_ = 0, conditionEnd_ = 0;
    Count slots_ = 0;
    std::map<std::string_view, Cost> functions_;
    GlslConstants constants_;
    std::vector<Insertion> guards_;
    std::vector<size_t> held_;  // the loop keywords met as statements, in order
    std::optional<ProfileFault> fault_;
};

}  // namespace

bool HoldToProfile(std::string_view code, const ShaderProfile& profile, HeldStage& held, ProfileFault& fault) {
    return ProfileCheck(code, profile).Run(held, fault);
}

}  // namespace platform::d3dx9
