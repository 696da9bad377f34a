/*
 * Pins down how expression text is split into tokens, reordered to postfix and printed again;
 * comparing printed text covers all three steps at once.
 */
#include "config/Expression.h"

#include <gtest/gtest.h>
#include <sstream>

namespace vorlak {
namespace {

// Equal operators group from the left, powers too: "2 ^ 3 ^ 2" is (2 ^ 3) ^ 2, or 64, not 512. Odd
// input never fails: a name ends at a digit, unknown characters are dropped, and an unmatched
// parenthesis stays in the output.
TEST(Expression, TokensReorderToPostfix) {
    const struct {
        const char* text;
        const char* postfix;
    } cases[] = {
        {"1 + 2 * 3", "1 2 3 * +"},
        {"(1 + 2) * 3", "1 2 + 3 *"},
        {"8 - 3 - 2", "8 3 - 2 -"},
        {"2 ^ 3 ^ 2", "2 3 ^ 2 ^"},
        {"_shotRange / _shotSpeed", "_shotRange _shotSpeed /"},
        {"x2", "x 2"},
        {"1e3", "1 e 3"},
        {"0.72*_tankLength", "0.72 _tankLength *"},
        {"1.2.3 + .5", "1.2 0.5 +"},
        {"a=b, c%", "a b c"},
        {"(1", "1 ("},
        {"1)", "1 )"},
        {"1234567", "1.23457e+06"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatExpression(infixToPostfix(parseExpression(c.text))), c.postfix) << c.text;
}

TEST(Expression, TokenKindsAndTheirTextForm) {
    EXPECT_EQ(ExpressionToken().getKind(), ExpressionTokenKind::Number);
    EXPECT_EQ(ExpressionToken().getNumber(), 0.0);
    EXPECT_EQ(ExpressionToken(ExpressionTokenKind::Operator).getOperator(), ExpressionOperator::None);
    EXPECT_EQ(ExpressionToken(ExpressionTokenKind::Operator).getPrecedence(), 0);
    EXPECT_EQ(ExpressionToken::ofOperator(ExpressionOperator::OpenParenthesis).getPrecedence(), 4);

    ExpressionToken token = ExpressionToken::ofName("x");
    token.setNumber(2.5); // the name stays behind, unused
    EXPECT_EQ(token.getKind(), ExpressionTokenKind::Number);
    EXPECT_EQ(token.getName(), "x");

    // Each read must stop at the line end, or the second call would find nothing left.
    std::istringstream in("  1\t+ x\nsecond line");
    EXPECT_EQ(formatExpression(readExpressionLine(in)), "1 + x");
    EXPECT_EQ(formatExpression(readExpressionLine(in)), "second line");
}

} // namespace
} // namespace vorlak
