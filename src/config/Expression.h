#pragma once

/// The arithmetic of variable values: numbers, names of other variables, + - * / ^ and
/// parentheses.
///
/// Game rules are written as expressions over other rules ("_shotRange / _shotSpeed"), so a
/// server that changes one base value changes every rule derived from it. Servers and clients
/// share this grammar with all its oddities: characters outside the token set are dropped, digits
/// end a name (x2 is x then 2), an exponent is not a number (1e3 is 1, e, 3), and when several
/// values are left the last one is the result. The evaluation itself lives in VariableDatabase,
/// because every name is read through VariableDatabase::eval again.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

enum class ExpressionTokenKind : int { Operator = 0, Number = 1, Name = 2 };

enum class ExpressionOperator : int {
    Plus = 0,
    Minus = 1,
    Times = 2,
    Divide = 3,
    Power = 4,
    OpenParenthesis = 5,
    CloseParenthesis = 6,
    None = 7,
};

class ExpressionToken {
public:
    /// The number 0.
    ExpressionToken() = default;
    /// An operator token is the operator none; a number token is 0; a name token is empty.
    explicit ExpressionToken(ExpressionTokenKind kind) : kind(kind) {}

    static ExpressionToken ofName(std::string name);
    static ExpressionToken ofOperator(ExpressionOperator op);

    ExpressionTokenKind getKind() const { return kind; }
    double getNumber() const { return number; }
    const std::string& getName() const { return name; }
    ExpressionOperator getOperator() const { return op; }

    /// Each setter also makes the token of that kind; the other fields keep what they held.
    void setNumber(double value);
    void setName(std::string text);
    void setOperator(ExpressionOperator value);

    /// "+" and "-" 1, "*" and "/" 2, "^" 3, "(" 4, ")" and none 0.
    int getPrecedence() const;

    bool operator==(const ExpressionToken&) const = default;

private:
    ExpressionTokenKind kind = ExpressionTokenKind::Number;
    double number = 0.0;
    std::string name;
    ExpressionOperator op = ExpressionOperator::None;
};

using ExpressionTokens = std::vector<ExpressionToken>;

/// Takes one token's characters off the front of the text. Returns false when the first
/// character is outside the token set: it is dropped and yields no token.
bool readExpressionToken(std::string_view& text, ExpressionToken& token);

/// Reads the whole text into tokens, skipping blanks and tabs between them.
ExpressionTokens parseExpression(std::string_view text);

/// Reorders tokens from reading order to postfix. Operators of equal precedence group from left
/// to right, "^" included.
ExpressionTokens infixToPostfix(const ExpressionTokens& infix);

/// The diagnostic text form: tokens separated by one blank, numbers with six significant digits.
std::string formatExpression(const ExpressionTokens& tokens);
std::ostream& operator<<(std::ostream& out, const ExpressionTokens& tokens);

/// Reads one line of that text form back; the line end is consumed.
ExpressionTokens readExpressionLine(std::istream& in);

} // namespace vorlak
