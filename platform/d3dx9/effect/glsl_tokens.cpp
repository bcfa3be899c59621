#include "d3dx9/effect/glsl_tokens.h"

#include <algorithm>
#include <array>

namespace platform::d3dx9 {
namespace {

constexpr std::array<std::string_view, 21> kLongPunctuators = {
    "<<=", ">>=", "++", "--", "+=", "-=", "*=", "/=", "%=", "<=", ">=",
    "==",  "!=",  "&&", "||", "^^", "<<", ">>", "&=", "|=", "^="};

bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

class Tokenizer {
public:
    explicit Tokenizer(std::string_view code) : code_(code) {}

    std::vector<GlslToken> Run() {
        while (at_ < code_.size()) {
            const char c = code_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
                lineStart_ = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++at_;
            } else if (Next("//")) {
                while (at_ < code_.size() && code_[at_] != '\n') ++at_;
            } else if (Next("/*")) {
                BlockComment();
            } else {
                Token();
                lineStart_ = false;
            }
        }
        return std::move(tokens_);
    }

private:
    bool Next(std::string_view text) const { return code_.substr(at_, text.size()) == text; }

    void BlockComment() {
        at_ += 2;
        while (at_ < code_.size() && !Next("*/")) {
            if (code_[at_] == '\n') ++line_;
            ++at_;
        }
        at_ = std::min(at_ + 2, code_.size());
    }

    void Token() {
        const size_t start = at_;
        const char c = code_[at_];
        GlslTokenKind kind = GlslTokenKind::Punctuator;
        if (c == '#' && lineStart_) {
            kind = GlslTokenKind::Preprocessing;
            while (at_ < code_.size() && code_[at_] != '\n') ++at_;
        } else if (c == '\\') {
            kind = GlslTokenKind::Preprocessing;
            ++at_;
        } else if (Letter(c)) {
            kind = GlslTokenKind::Name;
            while (at_ < code_.size() && (Letter(code_[at_]) || Digit(code_[at_]))) ++at_;
        } else if (Digit(c) || (c == '.' && at_ + 1 < code_.size() && Digit(code_[at_ + 1]))) {
            kind = GlslTokenKind::Number;
            Number();
        } else {
            at_ += PunctuatorSize();
        }
        tokens_.push_back({kind, code_.substr(start, at_ - start), start, line_});
    }

    // Digits, letters (hexadecimal digits, exponents, suffixes), points and
    // an exponent's sign.
    void Number() {
        const size_t start = at_;
        const bool hexadecimal = Next("0x") || Next("0X");
        while (at_ < code_.size()) {
            const char c = code_[at_];
            const bool exponent = !hexadecimal && at_ > start && (code_[at_ - 1] == 'e' || code_[at_ - 1] == 'E');
            const bool sign = (c == '+' || c == '-') && exponent;
            if (!Letter(c) && !Digit(c) && c != '.' && !sign) break;
            ++at_;
        }
    }

    size_t PunctuatorSize() const {
        for (const std::string_view punctuator : kLongPunctuators) {
            if (Next(punctuator)) return punctuator.size();
        }
        return 1;
    }

    std::string_view code_;
    size_t at_ = 0;
    int line_ = 1;
    bool lineStart_ = true;
    std::vector<GlslToken> tokens_;
};

}  // namespace

std::vector<GlslToken> GlslTokens(std::string_view code) { return Tokenizer(code).Run(); }

}  // namespace platform::d3dx9
