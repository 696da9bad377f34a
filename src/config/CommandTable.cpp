#include "config/CommandTable.h"

#include "base/TextUtils.h"

namespace vorlak {

namespace {

constexpr std::string_view kParseError = "Error parsing command";

// Reads the command language's words from a line.
class CommandLineReader {
public:
    explicit CommandLineReader(std::string_view line) : line(line) {}

    bool atEnd() const { return position >= line.size(); }
    char peek() const { return line[position]; }
    void skip() { ++position; }
    void skipCommandBlanks() {
        while (!atEnd() && isCommandBlank(peek())) ++position;
    }

    /// One word; false when a quoted word ran to the end of the line unclosed.
    bool readCommandToken(std::string& word) {
        word.clear();
        if (atEnd()) return true;
        if (peek() == '"') {
            ++position;
            return readQuotedToken(word);
        }
        readUnquotedToken(word);
        return true;
    }

private:
    void readUnquotedToken(std::string& word) {
        while (!atEnd() && !isCommandBlank(peek()) && peek() != ';') word += line[position++];
    }

    bool readQuotedToken(std::string& word) {
        while (!atEnd()) {
            const char c = line[position++];
            if (c == '"') return true;
            if (c != '\\') {
                word += c;
                continue;
            }
            if (atEnd()) break;
            const char escaped = line[position++];
            switch (escaped) {
            case 'n':
                word += '\n';
                break;
            case 'r':
                word += '\r';
                break;
            case 't':
                word += '\t';
                break;
            default:
                word += escaped;
                break;
            }
        }
        return false;
    }

    std::string_view line;
    std::size_t position = 0;
};

bool readsBackBare(std::string_view word) {
    if (word.empty() || word.front() == '"') return false;
    for (const char c : word)
        if (isCommandBlank(c) || c == ';') return false;
    return true;
}

} // namespace

std::string alwaysQuotedWord(std::string_view word) {
    std::string text = "\"";
    for (const char c : word) {
        switch (c) {
        case '"':
            text += "\\\"";
            break;
        case '\\':
            text += "\\\\";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        default:
            text += c;
            break;
        }
    }
    return text + '"';
}

bool isCommandBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string quoteCommandWord(std::string_view word) {
    return readsBackBare(word) ? std::string(word) : alwaysQuotedWord(word);
}

std::string quoteWordWithBlanks(std::string_view word) {
    return word.find(' ') == std::string_view::npos ? quoteCommandWord(word) : alwaysQuotedWord(word);
}

CommandTable& CommandTable::instance() {
    static CommandTable* table = new CommandTable(); // lives until the process ends
    return *table;
}

void CommandTable::add(const std::string& name, CommandHandler handler, const std::string& help) {
    commands.insert_or_assign(name, CommandEntry{std::move(handler), help});
}

void CommandTable::remove(std::string_view name) {
    if (const auto found = commands.find(name); found != commands.end()) commands.erase(found);
}

std::string CommandTable::getHelp(std::string_view name) const {
    const auto found = commands.find(name);
    return found == commands.end() ? std::string() : found->second.help;
}

std::string CommandTable::execute(const std::string& name, const std::vector<std::string>& arguments) const {
    const auto found = commands.find(name);
    if (found == commands.end()) return formatString("Command %s not found", name.c_str());
    // A copy, so that a command may replace or remove itself while it runs.
    const CommandHandler handler = found->second.handler;
    return handler(name, arguments);
}

std::string CommandTable::run(std::string_view line) const {
    std::string result;
    CommandLineReader reader(line);
    reader.skipCommandBlanks();
    std::string name;
    std::string word;
    while (!reader.atEnd()) {
        reader.skipCommandBlanks();
        bool closed = reader.readCommandToken(name);
        if (closed) reader.skipCommandBlanks();
        std::vector<std::string> arguments;
        while (closed && !reader.atEnd() && reader.peek() != ';') {
            closed = reader.readCommandToken(word);
            reader.skipCommandBlanks();
            arguments.push_back(word);
        }
        if (!closed) return std::string(kParseError);
        if (name.empty() || name.front() != '#') result = execute(name, arguments);
        while (!reader.atEnd() && reader.peek() == ';') {
            reader.skip();
            reader.skipCommandBlanks();
        }
    }
    return result;
}

void CommandTable::iterate(Walker* walker, void* userData) const {
    for (const auto& [name, entry] : commands) walker(name, userData);
}

} // namespace vorlak
