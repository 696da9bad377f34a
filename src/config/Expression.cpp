/*
 * Turns expression text into tokens, reorders them from infix to postfix, and writes tokens back
 * as text. parseExpression drives readExpressionToken, which cuts one token at a time off the
 * front of a shared string_view; infixToPostfix then works on the finished list with an operator
 * stack. No step reports an error: unknown characters vanish, and unmatched parentheses stay in
 * the postfix list for whoever evaluates it. The functions keep no state between calls.
 */
#include "config/Expression.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>

namespace vorlak {

namespace {

// Plain range tests do not depend on the C locale, and a byte above ASCII, which may be a negative
// char, simply fails them.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// The value of the longest leading part of a run of digits and points that reads as digits,
// optionally a point and more digits: 1.2.3 is 1.2, .5 is 0.5, and ".." or "." is 0.
double leadingNumber(std::string_view run) {
    std::size_t end = 0;
    while (end < run.size() && isDigit(run[end])) ++end;
    // The point is taken even with no digit before it, so .5 works. A second point ends the
    // number: for 1.2.3 the scan stops after 1.2.
    if (end < run.size() && run[end] == '.') {
        ++end;
        while (end < run.size() && isDigit(run[end])) ++end;
    }
    const std::string_view number = run.substr(0, end);
    if (number.empty() || number == ".") return 0.0;
    double value = 0.0;
    // from_chars needs no terminating zero and ignores the locale, so the point is the decimal
    // sign everywhere. When the result is out of range it leaves value alone, which is why that
    // case is handled separately below.
    const auto [rest, error] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too many digits for a double: infinite when any of them before the point is not 0,
        // else too small to tell from 0.
        const std::string_view whole = number.substr(0, number.find('.'));
        // With an empty or all-zero whole part the number was too small, as in 0.000...1; a 1
        // followed by 400 zeros has a nonzero digit there and becomes infinity.
        return whole.find_first_not_of('0') == std::string_view::npos
                   ? 0.0
                   : std::numeric_limits<double>::infinity();
    }
    return value;
}

struct OperatorCharacter {
    char character;
    ExpressionOperator op;
};

// The one table serves both directions, so reading and writing agree on each operator's character.
constexpr std::array kOperatorCharacters{
    OperatorCharacter{'+', ExpressionOperator::Plus},
    OperatorCharacter{'-', ExpressionOperator::Minus},
    OperatorCharacter{'*', ExpressionOperator::Times},
    OperatorCharacter{'/', ExpressionOperator::Divide},
    OperatorCharacter{'^', ExpressionOperator::Power},
    OperatorCharacter{'(', ExpressionOperator::OpenParenthesis},
    OperatorCharacter{')', ExpressionOperator::CloseParenthesis},
};

// Leaves op untouched when the character is no operator.
bool operatorOf(char c, ExpressionOperator& op) {
    const auto row = std::ranges::find(kOperatorCharacters, c, &OperatorCharacter::character);
    if (row == kOperatorCharacters.end()) return false;
    op = row->op;
    return true;
}

// None has no row and is written as '?'.
char characterOf(ExpressionOperator op) {
    const auto row = std::ranges::find(kOperatorCharacters, op, &OperatorCharacter::op);
    return row == kOperatorCharacters.end() ? '?' : row->character;
}

// The kind is tested first because a token that was an operator and then became a number or name
// still holds its old operator.
bool isOpenParenthesis(const ExpressionToken& token) {
    return token.getKind() == ExpressionTokenKind::Operator &&
           token.getOperator() == ExpressionOperator::OpenParenthesis;
}

} // namespace

ExpressionToken ExpressionToken::ofName(std::string name) {
    ExpressionToken token;
    token.setName(std::move(name));
    return token;
}

ExpressionToken ExpressionToken::ofOperator(ExpressionOperator op) {
    ExpressionToken token;
    token.setOperator(op);
    return token;
}

void ExpressionToken::setNumber(double value) {
    kind = ExpressionTokenKind::Number;
    number = value;
}

void ExpressionToken::setName(std::string text) {
    kind = ExpressionTokenKind::Name;
    name = std::move(text);
}

void ExpressionToken::setOperator(ExpressionOperator value) {
    kind = ExpressionTokenKind::Operator;
    op = value;
}

// Only the order of the values matters. infixToPostfix handles parentheses before it compares, so
// their values do not influence its result.
int ExpressionToken::getPrecedence() const {
    switch (op) {
    case ExpressionOperator::Plus:
    case ExpressionOperator::Minus:
        return 1;
    case ExpressionOperator::Times:
    case ExpressionOperator::Divide:
        return 2;
    case ExpressionOperator::Power:
        return 3;
    case ExpressionOperator::OpenParenthesis:
        return 4;
    case ExpressionOperator::CloseParenthesis:
    case ExpressionOperator::None:
        break;
    }
    return 0;
}

bool readExpressionToken(std::string_view& text, ExpressionToken& token) {
    if (text.empty()) return false;
    const char first = text.front();
    if (isDigit(first) || first == '.') {
        // The whole run of digits and points is consumed even if only part of it counts: 1.2.3
        // yields the single token 1.2 and leaves no .3 behind.
        std::size_t end = 1;
        while (end < text.size() && (isDigit(text[end]) || text[end] == '.')) ++end;
        token.setNumber(leadingNumber(text.substr(0, end)));
        text.remove_prefix(end);
        return true;
    }
    ExpressionOperator op{};
    if (operatorOf(first, op)) {
        token.setOperator(op);
        text.remove_prefix(1);
        return true;
    }
    if (isNameCharacter(first)) {
        std::size_t end = 1;
        while (end < text.size() && isNameCharacter(text[end])) ++end;
        // The token owns a copy of its name, so it can outlive the text it was read from.
        token.setName(std::string(text.substr(0, end)));
        text.remove_prefix(end);
        return true;
    }
    // Dropping the character here is what lets the loop in parseExpression move on and end.
    text.remove_prefix(1);
    return false;
}

ExpressionTokens parseExpression(std::string_view text) {
    ExpressionTokens tokens;
    while (!text.empty()) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        // Trailing blanks may have used up the text, leaving no token to read.
        if (text.empty()) break;
        ExpressionToken token;
        // A false result means one dropped character, not the end: "3 $ 4" still gives 3 and 4.
        if (readExpressionToken(text, token)) tokens.push_back(std::move(token));
    }
    return tokens;
}

// Shunting-yard: operands go straight to the output, while operators wait until one that binds no
// tighter, a closing parenthesis or the end releases them. 2 * (3 + 4) becomes 2 3 4 + *.
ExpressionTokens infixToPostfix(const ExpressionTokens& infix) {
    ExpressionTokens output;
    ExpressionTokens operators;
    for (const ExpressionToken& token : infix) {
        if (token.getKind() != ExpressionTokenKind::Operator) {
            output.push_back(token);
        } else if (token.getOperator() == ExpressionOperator::OpenParenthesis) {
            operators.push_back(token);
        } else if (token.getOperator() == ExpressionOperator::CloseParenthesis) {
            while (!operators.empty() && !isOpenParenthesis(operators.back())) {
                output.push_back(operators.back());
                operators.pop_back();
            }
            if (operators.empty()) {
                // No "(" to match: the ")" goes on to the evaluation, which takes its operands
                // and leaves nothing, so the expression comes out as not a number.
                output.push_back(token);
            } else {
                // The matching "(" is discarded, so a matched pair never reaches the output.
                operators.pop_back();
            }
        } else {
            // The >= makes equal operators group to the left: 2^3^2 becomes 2 3 ^ 2 ^, which is
            // 64. A plain > would group to the right and change the value to 512.
            while (!operators.empty() && !isOpenParenthesis(operators.back()) &&
                   operators.back().getPrecedence() >= token.getPrecedence()) {
                output.push_back(operators.back());
                operators.pop_back();
            }
            operators.push_back(token);
        }
    }
    // An unmatched "(" is still on the stack and goes out too: (1 + 2 becomes 1 2 + (.
    while (!operators.empty()) {
        output.push_back(operators.back());
        operators.pop_back();
    }
    return output;
}

std::ostream& operator<<(std::ostream& out, const ExpressionTokens& tokens) {
    bool first = true;
    for (const ExpressionToken& token : tokens) {
        if (!first) out << ' ';
        first = false;
        switch (token.getKind()) {
        case ExpressionTokenKind::Operator:
            out << characterOf(token.getOperator());
            break;
        case ExpressionTokenKind::Number:
            out << token.getNumber();
            break;
        case ExpressionTokenKind::Name:
            out << token.getName();
            break;
        }
    }
    return out;
}

std::string formatExpression(const ExpressionTokens& tokens) {
    std::ostringstream out;
    // Under a global locale with a decimal comma, 1.5 would be written 1,5 and read back as the
    // two numbers 1 and 5.
    out.imbue(std::locale::classic());
    out << tokens;
    return out.str();
}

ExpressionTokens readExpressionLine(std::istream& in) {
    std::string line;
    // At the end of the input the line stays empty and the result is an empty list, the same as
    // for a blank line.
    std::getline(in, line);
    return parseExpression(line);
}

} // namespace vorlak
