#include "config/VariableDatabase.h"

#include "config/ErrorReporting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace vorlak {

namespace {

constexpr std::array<std::string_view, 8> kFalseWords{"0",  "False", "false", "FALSE",
                                                      "no", "No",    "NO",    "disable"};

constexpr float kAccessReportPeriod = 20.0f;

bool isFalseWord(std::string_view value) {
    return std::find(kFalseWords.begin(), kFalseWords.end(), value) != kFalseWords.end();
}

bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// The C library's unsigned reading with an automatic base, held to 32 bits.
std::uint32_t readUnsigned(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isCSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';

    int base = 10;
    if (at < text.size() && text[at] == '0') {
        if (at + 2 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
            digitValue(text[at + 2]) < 16) {
            base = 16;
            at += 2;
        } else {
            base = 8;
        }
    }

    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; at < text.size() && digitValue(text[at]) < base; ++at) {
        magnitude = magnitude * base + digitValue(text[at]);
        if (magnitude > 0xFFFFFFFFu) {
            overflow = true;
            magnitude = 0xFFFFFFFFu;
        }
    }
    if (overflow) return 0xFFFFFFFFu;
    const auto value = static_cast<std::uint32_t>(magnitude);
    return negative ? 0u - value : value;
}

double applyOperator(ExpressionOperator op, double left, double right) {
    switch (op) {
    case ExpressionOperator::Plus:
        return left + right;
    case ExpressionOperator::Minus:
        return left - right;
    case ExpressionOperator::Times:
        return left * right;
    case ExpressionOperator::Divide:
        return left / right;
    case ExpressionOperator::Power:
        return std::pow(left, right);
    default:
        return 0.0;
    }
}

} // namespace

float variableNotANumber() { return std::bit_cast<float>(0xFFFFFFFFu); }

VariableDatabase& VariableDatabase::instance() {
    static VariableDatabase* database = new VariableDatabase(); // lives until the process ends
    return *database;
}

VariableDatabase::VariableItem& VariableDatabase::lookup(std::string_view name) {
    auto found = items.find(name);
    if (found == items.end()) found = items.emplace(std::string(name), VariableItem{}).first;
    return found->second;
}

const VariableDatabase::VariableItem* VariableDatabase::find(std::string_view name) const {
    const auto found = items.find(name);
    return found == items.end() ? nullptr : &found->second;
}

void VariableDatabase::notify(const std::string& name, VariableItem& item) {
    // An expression names other variables, so no cached number may outlive any change.
    numberCache.clear();
    item.callbacks.iterate([&name](VariableCallback* callback, void* userData) {
        callback(name, userData);
        return true;
    });
}

void VariableDatabase::set(std::string_view name, std::string_view value, AccessLevel level) {
    const std::lock_guard guard(lock);
    VariableItem& item = lookup(name);
    if (level < item.permission) return;
    item.value = value;
    item.isSet = true;
    item.isTrue = !isFalseWord(value);
    notify(items.find(name)->first, item);
}

void VariableDatabase::setInt(std::string_view name, std::uint32_t value, AccessLevel level) {
    set(name, std::to_string(value), level);
}

void VariableDatabase::unset(std::string_view name, AccessLevel level) {
    const std::lock_guard guard(lock);
    VariableItem& item = lookup(name);
    if (level < item.permission) return;
    item.value.clear();
    item.isSet = false;
    item.isTrue = false;
    notify(items.find(name)->first, item);
}

void VariableDatabase::touch(std::string_view name, AccessLevel level) {
    const std::lock_guard guard(lock);
    VariableItem& item = lookup(name);
    if (level < item.permission) return;
    notify(items.find(name)->first, item);
}

void VariableDatabase::setPersistent(std::string_view name, bool persistent) {
    const std::lock_guard guard(lock);
    lookup(name).persistent = persistent;
}

void VariableDatabase::setDefault(std::string_view name, std::string_view text) {
    const std::lock_guard guard(lock);
    lookup(name).defaultValue = text;
}

void VariableDatabase::setPermission(std::string_view name, AccessLevel level) {
    const std::lock_guard guard(lock);
    lookup(name).permission = level;
}

void VariableDatabase::addCallback(std::string_view name, VariableCallback* callback, void* userData) {
    const std::lock_guard guard(lock);
    lookup(name).callbacks.add(callback, userData);
}

void VariableDatabase::removeCallback(std::string_view name, VariableCallback* callback, void* userData) {
    const std::lock_guard guard(lock);
    lookup(name).callbacks.remove(callback, userData);
}

bool VariableDatabase::isSet(std::string_view name) {
    const std::lock_guard guard(lock);
    countVariableAccess(name);
    const VariableItem* item = find(name);
    return item != nullptr && item->isSet;
}

std::string VariableDatabase::get(std::string_view name) {
    const std::lock_guard guard(lock);
    countVariableAccess(name);
    const VariableItem* item = find(name);
    if (item == nullptr || !item->isSet) return {};
    return item->value;
}

std::uint32_t VariableDatabase::getInteger(std::string_view name) {
    const std::lock_guard guard(lock);
    countVariableAccess(name);
    const VariableItem* item = find(name);
    if (item == nullptr || !item->isSet) return 0;
    return readUnsigned(item->value);
}

float VariableDatabase::eval(std::string_view name) {
    const std::lock_guard guard(lock);
    countVariableAccess(name);
    if (const auto cached = numberCache.find(name); cached != numberCache.end()) return cached->second;

    // Both a cycle and a chain too deep to follow give not a number for the name met last; the
    // names before it then compute and cache not a number themselves.
    if (evaluatingNames.contains(name) || evaluatingNames.size() >= kMaxEvaluationDepth)
        return variableNotANumber();

    const VariableItem* item = find(name);
    if (item == nullptr || !item->isSet) return variableNotANumber();

    const auto evaluating = evaluatingNames.emplace(name).first;
    const ExpressionTokens postfix = infixToPostfix(parseExpression(item->value));
    const float result = evaluate(postfix);
    evaluatingNames.erase(evaluating);
    numberCache.insert_or_assign(std::string(name), result);
    return result;
}

float VariableDatabase::evaluate(const ExpressionTokens& postfix) {
    const std::lock_guard guard(lock);
    std::vector<double> values;
    for (const ExpressionToken& token : postfix) {
        switch (token.getKind()) {
        case ExpressionTokenKind::Number:
            values.push_back(token.getNumber());
            break;
        case ExpressionTokenKind::Name:
            values.push_back(eval(token.getName()));
            break;
        case ExpressionTokenKind::Operator: {
            // An operator with nothing to take makes the whole expression meaningless.
            if (values.empty()) return variableNotANumber();
            const double right = values.back();
            values.pop_back();
            const ExpressionOperator op = token.getOperator();
            const bool pushes = op != ExpressionOperator::OpenParenthesis &&
                                op != ExpressionOperator::CloseParenthesis && op != ExpressionOperator::None;
            if (values.empty()) {
                // Unary: minus negates, any other operator has 0 on its left.
                if (pushes)
                    values.push_back(op == ExpressionOperator::Minus ? -right
                                                                     : applyOperator(op, 0.0, right));
            } else {
                const double left = values.back();
                values.pop_back();
                if (pushes) values.push_back(applyOperator(op, left, right));
            }
            break;
        }
        }
    }
    if (values.empty()) return variableNotANumber();
    return static_cast<float>(values.back());
}

bool VariableDatabase::isTrue(std::string_view name) {
    const std::lock_guard guard(lock);
    countVariableAccess(name);
    const VariableItem* item = find(name);
    return item != nullptr && item->isTrue;
}

bool VariableDatabase::isEmpty(std::string_view name) {
    const std::lock_guard guard(lock);
    countVariableAccess(name);
    const VariableItem* item = find(name);
    return item == nullptr || !item->isSet || item->value.empty();
}

bool VariableDatabase::isPersistent(std::string_view name) {
    const std::lock_guard guard(lock);
    countVariableAccess(name);
    const VariableItem* item = find(name);
    return item != nullptr && item->persistent;
}

std::string VariableDatabase::getDefault(std::string_view name) {
    const std::lock_guard guard(lock);
    countVariableAccess(name);
    const VariableItem* item = find(name);
    return item == nullptr ? std::string() : item->defaultValue;
}

AccessLevel VariableDatabase::getPermission(std::string_view name) {
    const std::lock_guard guard(lock);
    countVariableAccess(name);
    const VariableItem* item = find(name);
    return item == nullptr ? AccessLevel::User : item->permission;
}

void VariableDatabase::iterate(Walker* walker, void* userData) {
    const std::lock_guard guard(lock);
    for (const auto& [name, item] : items)
        if (item.isSet) walker(name, userData);
}

void VariableDatabase::iteratePersistent(Walker* walker, void* userData) {
    const std::lock_guard guard(lock);
    for (const auto& [name, item] : items)
        if (item.isSet && item.persistent) walker(name, userData);
}

void VariableDatabase::setDebug(bool on) {
    const std::lock_guard guard(lock);
    statisticsOn = on;
}

bool VariableDatabase::getDebug() {
    const std::lock_guard guard(lock);
    return statisticsOn;
}

void VariableDatabase::countVariableAccess(std::string_view name) {
    // The counts exist only for the report, which is printed from debug level 1 on; below it they
    // would triple the cost of every cached read that per-frame code makes.
    if (!statisticsOn || debugLevel < 1) return;
    if (!accessCountsStarted) {
        accessCountsStarted = true;
        lastAccessReport = Timestamp::getCurrent();
    }
    if (auto counted = accessCounts.find(name); counted != accessCounts.end())
        ++counted->second;
    else
        accessCounts.emplace(std::string(name), 1);

    const Timestamp now = Timestamp::getCurrent();
    if (now - lastAccessReport <= kAccessReportPeriod) return;

    std::vector<std::pair<std::string_view, std::uint32_t>> byCount;
    byCount.reserve(accessCounts.size());
    for (auto& [counted, count] : accessCounts) {
        byCount.emplace_back(counted, count);
        count = 0;
    }
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [counted, count] : byCount) {
        const float rate = static_cast<float>(count) / kAccessReportPeriod;
        if (rate < 1.0f) break;
        if (debugLevel >= 1)
            debugPrint("%-25s = %.2f acc/sec\n", std::string(counted).c_str(), static_cast<double>(rate));
    }
    lastAccessReport = now;
}

} // namespace vorlak
