/*
 * Implements the basic console commands and the flag that asks the program to quit. A table pairs
 * each name with a handler and a help text, and registering or unregistering walks that table
 * against the CommandTable. A handler receives the command's arguments and returns the text to
 * show: a listing, a usage or error message, or nothing. The handlers keep no state of their own
 * but act on the variable database, the key bindings and the quit flag, which is also set through
 * requestQuit.
 */
#include "config/BuiltinCommands.h"

#include "base/TextUtils.h"
#include "config/CommandTable.h"
#include "config/KeyBindings.h"
#include "config/VariableDatabase.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <limits>
#include <vector>

namespace vorlak {

namespace {

using Arguments = std::vector<std::string>;

// Set from signal handlers and from the thread of a console's events as well as by commands.
std::atomic<bool> quitRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only set a lock-free flag");

// Puts exactly one blank between words, so the spacing typed between arguments is lost while
// blanks inside a quoted argument stay. Gives an empty text when first is past the last word.
std::string join(const Arguments& words, std::size_t first) {
    std::string text;
    for (std::size_t i = first; i < words.size(); ++i) {
        if (i > first) text += ' ';
        text += words[i];
    }
    return text;
}

// Whether a decimal number too large or too small for a double is too large: its first
// significant digit stands at or above the units, counting the exponent.
bool overflows(std::string_view number) {
    // Works out the power of ten of the first significant digit. "123.4e400" has place 2 and
    // exponent 400, sum 402, so it is too large; "0.001e-400" has place -3 and exponent -400, so
    // it is too small.
    const std::size_t exponentAt = number.find_first_of("eE");
    const std::string_view digits = number.substr(0, exponentAt);
    long long exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view rest = number.substr(exponentAt + 1);
        const bool negative = !rest.empty() && rest.front() == '-';
        if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) rest.remove_prefix(1);
        for (const char c : rest) {
            if (c < '0' || c > '9') break;
            // The cap keeps a very long exponent from overflowing the integer, while staying far
            // beyond what a double can hold.
            exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        }
        if (negative) exponent = -exponent;
    }
    // Without a decimal point, find gives npos and the minimum puts the point after the last
    // digit: "250" has its point at 3 and its first digit at place 2.
    const std::size_t point = std::min(digits.find('.'), digits.size());
    const std::size_t firstSignificant = digits.find_first_not_of("0.");
    if (firstSignificant == std::string_view::npos) return false;
    const long long place = firstSignificant < point ? static_cast<long long>(point - firstSignificant) - 1
                                                     : -static_cast<long long>(firstSignificant - point);
    return place + exponent >= 0;
}

// The leading decimal number of a text, blanks before it skipped, as strtod reads it in the
// "C" locale: a number beyond a double's range is infinite or 0, as its size gives. False when
// the text does not begin with a number.
bool leadingFloat(std::string_view text, double& value) {
    // Blanks and a plus sign are skipped by hand because from_chars accepts neither. Text after
    // the number is ignored, so "3abc" reads as 3.
    std::size_t at = 0;
    while (at < text.size() && isCommandBlank(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // from_chars takes a minus of its own, so a second sign must be refused here.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) return false;
    const char* first = text.data() + at;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    // A number out of range is still a number and goes on; other errors mean that no number was
    // found.
    if (error != std::errc() && error != std::errc::result_out_of_range) return false;
    if (end == first) return false;
    // from_chars leaves value unchanged when the number is out of range, so the size is judged
    // from the text: "1e999" becomes infinity and "1e-999" becomes 0.
    if (error == std::errc::result_out_of_range)
        value = overflows(std::string_view(first, static_cast<std::size_t>(end - first)))
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    // Applied last so that it also covers the replaced values: "-1e999" gives minus infinity.
    if (negative) value = -value;
    return true;
}

// Only sets the flag; the command itself returns normally and ends nothing.
std::string quitCommand(const std::string&, const Arguments&) {
    requestQuit();
    return {};
}

std::string helpCommand(const std::string&, const Arguments& arguments) {
    if (arguments.size() >= 2) return "usage: help [<command-name>]";
    if (arguments.size() == 1) return CommandTable::instance().getHelp(arguments[0]);
    std::string list;
    // The callback captures nothing, so the list reaches it through the untyped pointer.
    CommandTable::instance().iterate(
        [](const std::string& name, void* out) { *static_cast<std::string*>(out) += name + "\n"; }, &list);
    return list;
}

// Expands $name, ${name} and $$ in the joined arguments.
std::string expandVariables(std::string_view text) {
    // Inserted values go straight to the output and are not scanned again, so a "$" inside a value
    // stays as it is.
    VariableDatabase& database = VariableDatabase::instance();
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '$') {
            out += text[at++];
            continue;
        }
        ++at;
        if (at < text.size() && text[at] == '$') {
            out += '$';
            ++at;
        } else if (at < text.size() && text[at] == '{') {
            // The braces allow text directly after a name. In "${speed}x" the closing brace is at
            // 7, the name is the five characters from 2, and reading goes on at 8 with "x".
            const std::size_t close = text.find('}', at + 1);
            if (close == std::string_view::npos) break; // the rest is dropped
            out += database.get(text.substr(at + 1, close - at - 1));
            at = close + 1;
        } else {
            // An unbraced name runs to the next blank and takes punctuation with it: "$speed, ok"
            // looks up "speed,".
            std::size_t end = at;
            while (end < text.size() && !isCommandBlank(text[end])) ++end;
            out += database.get(text.substr(at, end - at));
            at = end;
        }
    }
    return out;
}

// The expanded text goes to the standard output in quotes and is also returned as the reply
// without them.
std::string printCommand(const std::string&, const Arguments& arguments) {
    const std::string text = expandVariables(join(arguments, 0));
    std::cout << "printing \"" << text << "\"" << std::endl;
    return text;
}

// Replaces the value by a fixed text for names that isPasswordVariable picks out; both the listing
// and the single query of the set command go through it.
std::string shownValue(const std::string& name, const std::string& value) {
    return isPasswordVariable(name) ? std::string(kMaskedValue) : value;
}

// The number of arguments selects the form: none lists, one queries, two assign. A value with
// blanks must arrive as one argument, otherwise the usage text is returned.
std::string setCommand(const std::string&, const Arguments& arguments) {
    VariableDatabase& database = VariableDatabase::instance();
    switch (arguments.size()) {
    case 0: {
        std::string list;
        database.iterate(
            [](const std::string& name, void* out) {
                // Names beginning with an underscore are left out of the listing only; a query by
                // name still shows them.
                if (name.empty() || name.front() == '_') return;
                *static_cast<std::string*>(out) +=
                    name + " = " + shownValue(name, VariableDatabase::instance().get(name)) + "\n";
            },
            &list);
        return list;
    }
    case 1:
        if (database.isSet(arguments[0]))
            return arguments[0] + " is " + shownValue(arguments[0], database.get(arguments[0]));
        return "variable " + arguments[0] + " does not exist";
    case 2:
        database.set(arguments[0], arguments[1], AccessLevel::User);
        return {};
    default:
        return "usage: set <name> [<value>]";
    }
}

std::string unsetCommand(const std::string&, const Arguments& arguments) {
    if (arguments.size() != 1) return "usage: unset <name>";
    VariableDatabase::instance().unset(arguments[0], AccessLevel::User);
    return {};
}

constexpr std::string_view kBindUsage = "usage: bind <button-name> {up|down} <command> <args>...";
constexpr std::string_view kUnbindUsage = "usage: unbind <button-name> {up|down}";

// The key and the state of bind and unbind; an error text when either is wrong.
bool readKeyAndState(const Arguments& arguments, KeyEvent& key, bool& press, std::string& error) {
    // Needs at least two arguments, which both callers check beforehand. The key is parsed first,
    // so when both words are wrong the error names the button. press is written only for a valid
    // state.
    if (!KeyBindings::instance().parseKey(arguments[0], key)) {
        error = "bind error: unknown button name \"" + arguments[0] + "\"";
        return false;
    }
    if (arguments[1] == "up")
        press = false;
    else if (arguments[1] == "down")
        press = true;
    else {
        error = "bind error: illegal state \"" + arguments[1] + "\"";
        return false;
    }
    return true;
}

std::string bindCommand(const std::string&, const Arguments& arguments) {
    if (arguments.empty()) {
        std::string list;
        KeyBindings::instance().iterate(
            [](const std::string& key, bool press, const std::string& command, void* out) {
                *static_cast<std::string*>(out) += key + (press ? " down " : " up ") + command + "\n";
            },
            &list);
        return list;
    }
    // Comes after the empty case, which lists the bindings, so one or two arguments give the usage
    // text.
    if (arguments.size() < 3) return std::string(kBindUsage);
    KeyEvent key;
    bool press = true;
    std::string error;
    if (!readKeyAndState(arguments, key, press, error)) return error;
    // The Escape key is left unbound without a message: the reply is empty, just as after a
    // successful bind. The command words are joined again, so a quoted action and the same words
    // unquoted give the same binding.
    if (key.character != KeyCharacters::Escape) KeyBindings::instance().bind(key, press, join(arguments, 2));
    return {};
}

std::string unbindCommand(const std::string&, const Arguments& arguments) {
    if (arguments.size() != 2) return std::string(kUnbindUsage);
    KeyEvent key;
    bool press = true;
    std::string error;
    if (!readKeyAndState(arguments, key, press, error)) return error;
    // Escape is skipped here as in bindCommand.
    if (key.character != KeyCharacters::Escape) KeyBindings::instance().unbind(key, press);
    return {};
}

std::string toggleCommand(const std::string&, const Arguments& arguments) {
    if (arguments.size() != 1) return "usage: toggle <name>";
    VariableDatabase& database = VariableDatabase::instance();
    // The result is written as "0" or "1", whatever spelling of true or false the variable had
    // before.
    database.set(arguments[0], database.isTrue(arguments[0]) ? "0" : "1", AccessLevel::User);
    return {};
}

// The product is computed in single precision and stored with six decimals: "10" times "0.25"
// becomes "2.500000".
std::string multCommand(const std::string&, const Arguments& arguments) {
    if (arguments.size() != 2) return "usage: mult <name> <value>";
    VariableDatabase& database = VariableDatabase::instance();
    double value = 0.0;
    // A variable that is unset or does not begin with a number counts as 0, so the product is 0
    // for a finite factor. An unreadable factor counts as 1 and keeps the number.
    if (!database.isSet(arguments[0]) || !leadingFloat(database.get(arguments[0]), value)) value = 0.0;
    double factor = 1.0;
    if (!leadingFloat(arguments[1], factor)) factor = 1.0;
    const float product = static_cast<float>(value) * static_cast<float>(factor);
    database.set(arguments[0], formatString("%f", static_cast<double>(product)), AccessLevel::User);
    return {};
}

// The handler is a plain function pointer, so a handler cannot carry state; its first parameter is
// unused by the handlers here.
struct BuiltinCommand {
    const char* name;
    std::string (*handler)(const std::string&, const Arguments&);
    const char* help;
};

// Adding a row is enough for a new command, since registering and unregistering both read this
// table.
const std::array kBuiltinCommands{
    BuiltinCommand{"quit", quitCommand, "quit:  quit the program"},
    BuiltinCommand{"help", helpCommand,
                   "help [<command-name>]:  get help on a command or a list of commands"},
    BuiltinCommand{"print", printCommand,
                   "print ...:  print arguments; $name is replaced by value of variable \"name\""},
    BuiltinCommand{"set", setCommand, "set [<name> <value>]:  set a variable or print all set variables"},
    BuiltinCommand{"unset", unsetCommand, "unset <name>:  unset a variable"},
    BuiltinCommand{"bind", bindCommand, "bind <button-name> {up|down} <command> <args>...: bind a key"},
    BuiltinCommand{"unbind", unbindCommand, "unbind <button-name> {up|down}:  unbind a key"},
    BuiltinCommand{"toggle", toggleCommand, "toggle <name>:  toggle truth value of a variable"},
    BuiltinCommand{"mult", multCommand, "mult <name> <value>:  multiply a variable by an amount"},
};

} // namespace

void registerBuiltinCommands() {
    for (const BuiltinCommand& command : kBuiltinCommands)
        CommandTable::instance().add(command.name, command.handler, command.help);
}

void unregisterBuiltinCommands() {
    for (const BuiltinCommand& command : kBuiltinCommands) CommandTable::instance().remove(command.name);
}

// Must stay a plain store to the flag, since signal handlers may call it: locking, allocating or
// printing here would not be allowed there. Nothing sets the flag back, so a request stands until
// the process ends.
void requestQuit() { quitRequested = true; }

bool isQuitRequested() { return quitRequested; }

// An "@" anywhere in the name marks the variable, not only at its start.
bool isPasswordVariable(std::string_view name) { return name.find('@') != std::string_view::npos; }

} // namespace vorlak
