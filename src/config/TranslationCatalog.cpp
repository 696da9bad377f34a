#include "config/TranslationCatalog.h"

#include "base/RegularFile.h"
#include "config/ErrorReporting.h"
#include "config/VariableDatabase.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>

namespace vorlak {

namespace {

constexpr std::size_t kLongestLine = 1023;

std::string dataPath = "./data";
TranslationCatalog* currentCatalog = nullptr;
TranslationCatalogSet* catalogSet = nullptr;
std::string localeName;

std::set<std::string, std::less<>>& unmappedStrings() {
    static std::set<std::string, std::less<>> messages;
    return messages;
}

bool isPoBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Replacement of the bytes that have one, as one or two letters.
struct Replacement {
    unsigned char byte;
    const char* text;
};

constexpr std::array kReplacements{
    Replacement{0x80, "A"},  Replacement{0x81, "A"},  Replacement{0xC2, "A"},  Replacement{0x85, "O"},
    Replacement{0x86, "i"},  Replacement{0xED, "i"},  Replacement{0xEE, "i"},  Replacement{0xEF, "i"},
    Replacement{0x8A, "a"},  Replacement{0x8C, "a"},  Replacement{0xE0, "a"},  Replacement{0xE1, "a"},
    Replacement{0xE2, "a"},  Replacement{0xE3, "a"},  Replacement{0x9A, "o"},  Replacement{0xF3, "o"},
    Replacement{0xF4, "o"},  Replacement{0xF5, "o"},  Replacement{0x9F, "Y"},  Replacement{0xA1, " "},
    Replacement{0xBF, " "},  Replacement{0xC4, "Ae"}, Replacement{0xC6, "Ae"}, Replacement{0xC5, "Aa"},
    Replacement{0xD6, "Oe"}, Replacement{0xD8, "Oe"}, Replacement{0xDC, "Ue"}, Replacement{0xDF, "ss"},
    Replacement{0xE4, "ae"}, Replacement{0xE6, "ae"}, Replacement{0xE5, "aa"}, Replacement{0xE7, "c"},
    Replacement{0xE8, "e"},  Replacement{0xE9, "e"},  Replacement{0xEA, "e"},  Replacement{0xEB, "e"},
    Replacement{0xF1, "n"},  Replacement{0xF6, "oe"}, Replacement{0xF8, "oe"}, Replacement{0xF9, "u"},
    Replacement{0xFA, "u"},  Replacement{0xFB, "u"},  Replacement{0xFC, "ue"},
};

constexpr std::string_view kKeptPunctuation = "{} :/-,&?<>.()%!+$;[]=@'";

bool isKept(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           kKeptPunctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

// The quoted text of a line from just after an opening quote to the next quote or the end.
std::string quotedText(std::string_view line, std::size_t afterQuote) {
    if (afterQuote > line.size()) return {};
    const std::string_view rest = line.substr(afterQuote);
    return std::string(rest.substr(0, rest.find('"')));
}

// sscanf "%d": blanks skipped, an optional sign, digits; whatever follows is ignored.
bool readDecimal(std::string_view text, long long& number, bool& fitsInt) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    const std::size_t digitsStart = at;
    long long value = 0;
    fitsInt = true;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        if (value < 10'000'000'000LL)
            value = value * 10 + (text[at] - '0');
        else
            fitsInt = false;
        ++at;
    }
    if (at == digitsStart) return false;
    number = negative ? -value : value;
    return true;
}

} // namespace

TranslationCatalog::TranslationCatalog(const TranslationCatalog* parent) {
    if (parent != nullptr) strings = parent->strings;
}

TranslationCatalog::LineKind TranslationCatalog::classifyLine(std::string_view line, std::string& text) {
    text.clear();
    std::size_t start = 0;
    while (start < line.size() && isPoBlank(line[start])) ++start;
    if (start == line.size() || line[start] == '#') return LineKind::BlankOrComment;
    if (line[start] == '"') {
        text = quotedText(line, start + 1);
        return LineKind::Continuation;
    }
    std::size_t end = start;
    while (end < line.size() && !isPoBlank(line[end]) && line[end] != '"') ++end;
    const std::string_view keyword = line.substr(start, end - start);
    LineKind kind;
    if (keyword == "msgid")
        kind = LineKind::MessageId;
    else if (keyword == "msgstr")
        kind = LineKind::MessageText;
    else
        return LineKind::OtherKeyword;

    // One separating blank is expected after the keyword.
    const std::size_t quote = end + 1 < line.size() ? line.find('"', end + 1) : std::string_view::npos;
    if (quote != std::string_view::npos) text = quotedText(line, quote + 1);
    return kind;
}

void TranslationCatalog::load(const std::string& path) {
    std::ifstream in;
    if (!openRegularFile(in, path, std::ios::openmode{})) return;

    std::string message;
    std::string translation;
    const auto store = [&] {
        normalizeText(translation);
        strings.insert_or_assign(message, translation);
    };

    std::string line;
    std::string text;
    while (std::getline(in, line)) {
        if (line.size() > kLongestLine) break;
        switch (classifyLine(line, text)) {
        case LineKind::MessageId:
            if (!message.empty() && !translation.empty()) store();
            message = text;
            translation.clear();
            break;
        case LineKind::MessageText:
            if (!message.empty()) translation = text;
            break;
        case LineKind::Continuation:
            if (!message.empty()) translation += text;
            break;
        case LineKind::OtherKeyword:
        case LineKind::BlankOrComment:
            break;
        }
    }
    if (!message.empty() && !translation.empty()) store();
}

std::string TranslationCatalog::getLocalString(std::string_view message) const {
    if (const auto found = strings.find(message); found != strings.end()) return found->second;
    // Collecting the texts that lack a translation is a translator's tool: outside debugging it
    // would keep every chat line of the whole run.
    if (debugLevel > 0 && VariableDatabase::instance().getDebug()) {
        auto& unmapped = unmappedStrings();
        if (!unmapped.contains(message)) {
            unmapped.emplace(message);
            debugPrint("%s", ("Unmapped Locale String: " + std::string(message) + "\n").c_str());
        }
    }
    return std::string(message);
}

void TranslationCatalog::normalizeText(std::string& text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const auto replacement = std::find_if(kReplacements.begin(), kReplacements.end(),
                                              [byte](const Replacement& r) { return r.byte == byte; });
        if (replacement != kReplacements.end()) {
            const std::string_view letters = replacement->text;
            text.replace(at, 1, letters);
            at += letters.size() - 1;
        } else if (!isKept(byte)) {
            text = std::string("unsupported char:") + static_cast<char>(byte);
            return;
        }
    }
}

std::string TranslationCatalog::formatMessage(std::string_view message,
                                              const std::vector<std::string>& parameters) const {
    const std::string translation = getLocalString(message);
    if (parameters.empty()) return translation;

    std::string result;
    std::string_view rest = translation;
    while (true) {
        const std::size_t open = rest.find('{');
        if (open == std::string_view::npos) break;
        result.append(rest.substr(0, open));
        const std::size_t close = rest.find('}', open + 1);
        if (close == std::string_view::npos) {
            result.append(rest.substr(open + 1));
            return result;
        }
        const std::string_view group = rest.substr(open + 1, close - open - 1);
        long long number = 0;
        bool fitsInt = true;
        if (readDecimal(group, number, fitsInt)) {
            if (fitsInt && number >= 1 && number <= static_cast<long long>(parameters.size()))
                result.append(parameters[static_cast<std::size_t>(number - 1)]);
        } else {
            result.append(group);
        }
        rest.remove_prefix(close + 1);
    }
    result.append(rest);
    return result;
}

TranslationCatalogSet::TranslationCatalogSet(std::string path, std::string baseName)
    : baseName(std::move(baseName)) {
    dataPath = std::move(path);
}

TranslationCatalogSet::~TranslationCatalogSet() {
    currentCatalog = nullptr;
    if (catalogSet == this) catalogSet = nullptr;
}

std::string TranslationCatalogSet::catalogPath(const std::string& locale) const {
    std::string path = dataPath + "/l10n/" + baseName;
    if (!locale.empty()) path += "_" + locale;
    return path + ".po";
}

TranslationCatalog* TranslationCatalogSet::getCatalog(const std::string& locale, bool makeCurrent) {
    if (const auto cached = catalogs.find(locale); cached != catalogs.end()) {
        if (makeCurrent) currentCatalog = cached->second.get();
        return cached->second.get();
    }
    const TranslationCatalog* parent = nullptr;
    if (!locale.empty()) {
        const std::size_t cut = locale.rfind('_');
        parent = getCatalog(cut == std::string::npos ? std::string() : locale.substr(0, cut), false);
    }
    auto catalog = std::make_unique<TranslationCatalog>(parent);
    catalog->load(catalogPath(locale));
    TranslationCatalog* made = catalog.get();
    catalogs.emplace(locale, std::move(catalog));
    if (makeCurrent) currentCatalog = made;
    return made;
}

TranslationCatalog* TranslationCatalogSet::getCurrent() { return currentCatalog; }

bool TranslationCatalogSet::listInstalledLocales(std::vector<std::string>& locales) const {
    std::vector<std::string> found;
    std::error_code error;
    std::filesystem::directory_iterator files(std::filesystem::path(dataPath) / "l10n", error);
    if (error) return false;
    const std::string prefix = "vorlak_";
    for (const auto& entry : files) {
        const std::string name = entry.path().filename().string();
        if (name.size() < prefix.size() + 3 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 3, 3, ".po") != 0)
            continue;
        const std::size_t dot = name.find('.');
        if (name.substr(dot + 1) != "po") continue;
        const std::size_t underscore = name.find('_');
        if (underscore == std::string::npos || underscore > dot) continue;
        const std::string locale = name.substr(underscore + 1, dot - underscore - 1);
        if (locale != "xx") found.push_back(locale);
    }
    std::sort(found.begin(), found.end());
    locales.insert(locales.end(), found.begin(), found.end());
    return !found.empty();
}

void setTranslationCatalogSet(TranslationCatalogSet* set) { catalogSet = set; }
TranslationCatalogSet* getTranslationCatalogSet() { return catalogSet; }

std::string getLocale() { return localeName; }
void setLocale(std::string_view locale) { localeName = locale; }

} // namespace vorlak
