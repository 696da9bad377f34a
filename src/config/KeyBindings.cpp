/*
 * Keeps two ordered maps, one for presses and one for releases, from key events to command lines,
 * and converts key events to and from text. keyEventLess decides which events count as one key, so
 * lookup, replacement and removal all follow it. The constructor fills the table of key names that
 * parseKey searches, from the same name arrays that formatKey writes from. Each bind and unbind
 * changes its map first and then tells the observers.
 */
#include "config/KeyBindings.h"

#include <algorithm>
#include <array>

namespace vorlak {

namespace {

// Indexed by the SpecialKey code, so the order must match that enum. Entry 0 is the text for a
// code without a name.
constexpr std::array<std::string_view, kLastSpecialKey + 1> kSpecialKeyNames{
    "???",        "Pause",   "Home",      "End",        "Left Arrow",   "Right Arrow", "Up Arrow",
    "Down Arrow", "Page Up", "Page Down", "Insert",     "Delete",       "F1",          "F2",
    "F3",         "F4",      "F5",        "F6",         "F7",           "F8",          "F9",
    "F10",        "F11",     "F12",       "Left Mouse", "Middle Mouse", "Right Mouse",
};

struct NamedCharacter {
    std::string_view name;
    char character;
};

// These characters would be invisible or blank in a key text, so they are written as words.
constexpr std::array kNamedCharacters{
    NamedCharacter{"Tab", KeyCharacters::Tab},
    NamedCharacter{"Backspace", KeyCharacters::Backspace},
    NamedCharacter{"Enter", KeyCharacters::Enter},
    NamedCharacter{"Space", KeyCharacters::Space},
};

// The plus signs on both sides make a match cover a whole word: "+LShift+" does not contain
// "+Shift+".
struct ModifierWord {
    std::string_view word;
    std::string_view lowerWord;
    std::int32_t bit;
};

constexpr std::array kModifierWords{
    ModifierWord{"+Shift+", "+shift+", KeyModifiers::Shift},
    ModifierWord{"+Ctrl+", "+ctrl+", KeyModifiers::Ctrl},
    ModifierWord{"+Alt+", "+alt+", KeyModifiers::Alt},
};

// The C library's toupper in the "C" locale, on the character taken as signed.
int upperCase(char c) {
    // Going through signed char gives the same order whether or not plain char is signed: byte
    // 0xE9 is -23 and sorts before ASCII.
    const int value = static_cast<signed char>(c);
    return value >= 'a' && value <= 'z' ? value - 'a' + 'A' : value;
}

} // namespace

// Special keys come first, by code and then by all modifiers. Characters follow by upper-case
// value and then by modifiers without Shift, so Ctrl+a and Ctrl+Shift+A are equal while a and
// Ctrl+a differ. It must stay a strict weak ordering, because the maps rely on it.
bool keyEventLess(const KeyEvent& a, const KeyEvent& b) {
    if ((a.character == 0) != (b.character == 0)) return a.character == 0;
    if (a.character == 0) {
        if (a.code != b.code) return a.code < b.code;
        return a.modifiers < b.modifiers;
    }
    if (upperCase(a.character) != upperCase(b.character))
        return upperCase(a.character) < upperCase(b.character);
    return (a.modifiers & ~KeyModifiers::Shift) < (b.modifiers & ~KeyModifiers::Shift);
}

bool isSameKey(const KeyEvent& a, const KeyEvent& b) { return !keyEventLess(a, b) && !keyEventLess(b, a); }

KeyBindings& KeyBindings::instance() {
    // Never destroyed, so destructors that run at exit can still use the bindings.
    static KeyBindings* bindings = new KeyBindings(); // lives until the process ends
    return *bindings;
}

KeyBindings::KeyBindings() {
    for (std::int32_t code = 1; code <= kLastSpecialKey; ++code)
        keyNames.emplace(std::string(kSpecialKeyNames[code]),
                         KeyEvent::ofSpecial(static_cast<SpecialKey>(code)));
    for (const NamedCharacter& named : kNamedCharacters)
        keyNames.emplace(std::string(named.name), KeyEvent::ofCharacter(named.character));
    // The visible ASCII characters are their own names, "+" included. Space, 32, is left out
    // because it has a word.
    for (int c = 33; c <= 126; ++c)
        keyNames.emplace(std::string(1, static_cast<char>(c)), KeyEvent::ofCharacter(static_cast<char>(c)));
    // The characters above ASCII that a layout's keys type (Latin-1 from SDL, the code page's from
    // Windows) are written as their byte, so they read back as it.
    for (int c = 0x80; c <= 0xFF; ++c)
        keyNames.emplace(std::string(1, static_cast<char>(c)), KeyEvent::ofCharacter(static_cast<char>(c)));
}

void KeyBindings::bind(const KeyEvent& key, bool press, std::string_view command) {
    BindingMap& map = bindings(press);
    // emplace would keep an existing entry, both its command and its key. Erasing first also
    // stores the new form of the key, so binding Shift+a over a changes the text that is listed.
    map.erase(key);
    map.emplace(key, std::string(command));
    notify(key, press, std::string(command));
}

void KeyBindings::unbind(const KeyEvent& key, bool press) {
    bindings(press).erase(key);
    notify(key, press, std::string());
}

std::string KeyBindings::get(const KeyEvent& key, bool press) const {
    const BindingMap& map = bindings(press);
    const auto found = map.find(key);
    // An empty result can also be a key bound to an empty command line.
    return found == map.end() ? std::string() : found->second;
}

std::vector<std::string> KeyBindings::keysBoundTo(std::string_view command, bool press) const {
    std::vector<std::string> keys;
    for (const auto& [key, bound] : bindings(press))
        if (bound == command) keys.push_back(formatKey(key));
    return keys;
}

std::string KeyBindings::formatKey(const KeyEvent& key) {
    std::string text;
    // The modifiers have a fixed order, so an event has just one text whatever order its text was
    // read in.
    if (key.modifiers & KeyModifiers::Shift) text += "Shift+";
    if (key.modifiers & KeyModifiers::Ctrl) text += "Ctrl+";
    if (key.modifiers & KeyModifiers::Alt) text += "Alt+";
    if (key.character == 0) {
        const auto code = static_cast<std::int32_t>(key.code);
        // The range check keeps a code outside the enum from indexing past the names.
        text += code >= 0 && code <= kLastSpecialKey ? kSpecialKeyNames[code] : kSpecialKeyNames[0];
        return text;
    }
    const auto named = std::ranges::find(kNamedCharacters, key.character, &NamedCharacter::character);
    if (named != kNamedCharacters.end())
        text += named->name;
    else if (key.character == '\n' || key.character == '\v' || key.character == '\f')
        text += "???";
    else
        text += key.character;
    return text;
}

bool KeyBindings::parseKey(std::string_view text, KeyEvent& key) const {
    // The key name follows the last "+", except that a final "+" is itself the name of the
    // plus key (as in "+" and "Shift++").
    std::string_view name = text;
    // Gets a leading plus so that the first modifier is enclosed like the others. Ctrl+a splits
    // into the name a and "+Ctrl+"; Shift++ into the name + and "+Shift+".
    std::string modifierPart;
    const bool plusKey = !text.empty() && text.back() == '+';
    const std::size_t split = plusKey ? text.size() - 1 : text.rfind('+');
    if (split != std::string_view::npos) {
        name = text.substr(split + (plusKey ? 0 : 1));
        modifierPart = "+";
        modifierPart.append(text.substr(0, plusKey ? split : split + 1));
    }

    const auto found = keyNames.find(name);
    // Returns before key is written, which keeps the caller's event untouched on failure.
    if (found == keyNames.end()) return false;
    key = found->second;
    for (const ModifierWord& modifier : kModifierWords)
        if (modifierPart.find(modifier.word) != std::string::npos ||
            modifierPart.find(modifier.lowerWord) != std::string::npos)
            key.modifiers |= modifier.bit;
    return true;
}

bool KeyBindings::hasKeyText(const KeyEvent& key) const {
    KeyEvent read;
    // The modifiers are compared separately because isSameKey ignores Shift on character keys.
    return parseKey(formatKey(key), read) && isSameKey(read, key) && read.modifiers == key.modifiers;
}

void KeyBindings::iterate(Walker* walker, void* userData) const {
    for (const bool press : {true, false})
        for (const auto& [key, command] : bindings(press)) walker(formatKey(key), press, command, userData);
}

void KeyBindings::addObserver(Walker* observer, void* userData) { observers.add(observer, userData); }

void KeyBindings::removeObserver(Walker* observer, void* userData) { observers.remove(observer, userData); }

void KeyBindings::notify(const KeyEvent& key, bool press, const std::string& command) {
    // The text is made once and shared by all observers of this change.
    const std::string text = formatKey(key);
    observers.iterate([&](Walker* observer, void* userData) {
        observer(text, press, command, userData);
        return true;
    });
}

} // namespace vorlak
