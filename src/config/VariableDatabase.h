#pragma once

/// The one process-wide store of named settings.
///
/// Every configuration setting, every game rule the server sends and every run-time switch is a
/// variable whose value is text. A value is read as text, as an unsigned integer, as a truth
/// value, or as a number computed from an arithmetic expression over other variables (see
/// Expression.h). Each variable has a permission, so that values the server locks cannot be
/// changed by the user's commands; a persistent flag, which decides whether the configuration
/// file saves it; a default text; and change callbacks through which other code mirrors values.
///
/// Numbers are cached until any variable changes, so a read of a cached number is one lookup and
/// allocates nothing. Every operation holds one lock, so the audio thread may read a number while
/// the main thread runs; callbacks run under that lock on the thread that made the change.

#include "base/Timestamp.h"
#include "config/Expression.h"
#include "config/ObserverList.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace vorlak {

/// The level a caller acts at, and the permission stored with a variable: a set or unset takes
/// effect only when the caller's level is at least the variable's permission.
enum class AccessLevel : std::int32_t {
    User = 0,    ///< the commands set, unset, toggle and mult, typed, bound or read from the file
    Server = 1,  ///< variables the server locks: every game variable
    Program = 2, ///< the program's own code and the default tables
};

/// Called after every change of a variable with its name and the registered user data.
using VariableCallback = void(const std::string& name, void* userData);

class VariableDatabase {
public:
    static VariableDatabase& instance();

    VariableDatabase(const VariableDatabase&) = delete;
    VariableDatabase& operator=(const VariableDatabase&) = delete;

    void set(std::string_view name, std::string_view value, AccessLevel level);
    /// Sets the decimal text of the number.
    void setInt(std::string_view name, std::uint32_t value, AccessLevel level);
    /// Empties the value and clears the set and truth flags.
    void unset(std::string_view name, AccessLevel level);
    /// Runs the change callbacks without changing anything.
    void touch(std::string_view name, AccessLevel level);
    void setPersistent(std::string_view name, bool persistent);
    void setDefault(std::string_view name, std::string_view text);
    void setPermission(std::string_view name, AccessLevel level);
    void addCallback(std::string_view name, VariableCallback* callback, void* userData);
    void removeCallback(std::string_view name, VariableCallback* callback, void* userData);

    bool isSet(std::string_view name);
    /// The value; empty when the variable is absent or not set.
    std::string get(std::string_view name);
    /// The value read as an unsigned number in the base its prefix gives (0x hexadecimal, 0
    /// octal, else decimal); a minus negates modulo 2^32; overflow gives 4294967295.
    std::uint32_t getInteger(std::string_view name);
    /// The value evaluated as an expression; not a number when the variable is absent, not set,
    /// part of a cycle or at the end of an over-long chain of names.
    float eval(std::string_view name);
    /// False for an absent or unset variable and for the values "0", "False", "false", "FALSE",
    /// "no", "No", "NO" and "disable"; true for everything else.
    bool isTrue(std::string_view name);
    bool isEmpty(std::string_view name);
    bool isPersistent(std::string_view name);
    std::string getDefault(std::string_view name);
    AccessLevel getPermission(std::string_view name);

    /// Evaluates tokens in postfix order; each name is read through eval.
    float evaluate(const ExpressionTokens& postfix);

    using Walker = void(const std::string& name, void* userData);
    /// Calls the walker for every set variable, in byte-wise name order.
    void iterate(Walker* walker, void* userData);
    /// The same for every set variable that is persistent.
    void iteratePersistent(Walker* walker, void* userData);

    /// Access statistics, on from the start; reads are counted while they are on and the debug
    /// level is at least 1, when their report is printed.
    void setDebug(bool on);
    bool getDebug();

    /// Chains of names deeper than this evaluate to not a number: a server may send any values.
    static constexpr std::size_t kMaxEvaluationDepth = 64;

private:
    VariableDatabase() = default;

    struct VariableItem {
        std::string value;
        std::string defaultValue;
        bool isSet = false;
        bool isTrue = false;
        bool persistent = true;
        AccessLevel permission = AccessLevel::User;
        ObserverList<VariableCallback> callbacks;
    };

    VariableItem& lookup(std::string_view name);
    const VariableItem* find(std::string_view name) const;
    void notify(const std::string& name, VariableItem& item);
    void countVariableAccess(std::string_view name);

    std::recursive_mutex lock;
    std::map<std::string, VariableItem, std::less<>> items;
    std::map<std::string, float, std::less<>> numberCache;
    std::set<std::string, std::less<>> evaluatingNames;
    bool statisticsOn = true;
    std::map<std::string, std::uint32_t, std::less<>> accessCounts;
    Timestamp lastAccessReport;
    bool accessCountsStarted = false;
};

/// The not-a-number result of eval: all 32 bits set.
float variableNotANumber();

} // namespace vorlak
