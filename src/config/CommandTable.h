#pragma once

/// The named commands of the program and the runner of command lines.
///
/// One small language is used wherever a command is given as text: a typed line, a key
/// binding's command, the lines the key-mapping table issues, and every line of the
/// configuration file. A line is commands separated by ";"; a command is a name and arguments,
/// words separated by blanks. A word that begins with a double quote runs to the next unescaped
/// double quote, and inside it a backslash escapes the next character (\n, \r and \t give line
/// feed, carriage return and tab); any other word runs to the next blank or ";" and takes quotes
/// and backslashes literally. A command whose name begins with "#" is a comment up to the next
/// ";" outside quotes.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

/// Carries a command out: gets its name and arguments, returns its output (empty for none).
using CommandHandler =
    std::function<std::string(const std::string& name, const std::vector<std::string>& arguments)>;

class CommandTable {
public:
    static CommandTable& instance();

    CommandTable(const CommandTable&) = delete;
    CommandTable& operator=(const CommandTable&) = delete;

    /// Adds a command, replacing one of the same name.
    void add(const std::string& name, CommandHandler handler, const std::string& help);
    void remove(std::string_view name);
    /// The help text; empty for an absent command.
    std::string getHelp(std::string_view name) const;
    /// The handler's output, or "Command <name> not found".
    std::string execute(const std::string& name, const std::vector<std::string>& arguments) const;
    /// Runs every command of the line and returns the output of the last one run, or "Error
    /// parsing command" when a quoted word is not closed (the commands before it have run).
    std::string run(std::string_view line) const;

    using Walker = void(const std::string& name, void* userData);
    /// Calls the walker for every command in name order.
    void iterate(Walker* walker, void* userData) const;

private:
    CommandTable() = default;

    struct CommandEntry {
        CommandHandler handler;
        std::string help;
    };
    std::map<std::string, CommandEntry, std::less<>> commands;
};

/// The six blanks of the command language: space, tab, line feed, vertical tab, form feed and
/// carriage return.
bool isCommandBlank(char c);

/// The word as the command language reads it back: bare when it would read back as itself,
/// else in double quotes with its quotes, backslashes, line feeds, carriage returns and tabs
/// escaped. An empty word is "".
std::string quoteCommandWord(std::string_view word);

/// The same, but also quoted whenever it holds a space, as the configuration file writes its
/// words.
std::string quoteWordWithBlanks(std::string_view word);

/// The word in double quotes with those escapes, whatever it holds.
std::string alwaysQuotedWord(std::string_view word);

} // namespace vorlak
