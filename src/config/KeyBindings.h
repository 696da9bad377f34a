#pragma once

/// Key bindings: command lines run on the press or the release of a key.
///
/// The "bind" and "unbind" commands change them, the configuration file saves them, the
/// key-mapping table mirrors them, and play runs the command bound to each key. This is also
/// the home of a key event's text form, which commands, the configuration file and the menus
/// share: modifiers "Shift+", "Ctrl+" and "Alt+", then the key's name or character.
///
/// For character keys neither letter case nor Shift matters: a, A, Shift+a and Shift+A are one
/// key, while Ctrl+a is another. For special keys and mouse buttons Shift counts.

#include "config/KeyEvent.h"
#include "config/ObserverList.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

/// The order of key events; two events that neither precedes are the same key.
bool keyEventLess(const KeyEvent& a, const KeyEvent& b);

/// Whether two events name the same key.
bool isSameKey(const KeyEvent& a, const KeyEvent& b);

struct KeyEventLess {
    bool operator()(const KeyEvent& a, const KeyEvent& b) const { return keyEventLess(a, b); }
};

class KeyBindings {
public:
    static KeyBindings& instance();

    KeyBindings(const KeyBindings&) = delete;
    KeyBindings& operator=(const KeyBindings&) = delete;

    /// Binds the key's press (or release), replacing the binding of the same key.
    void bind(const KeyEvent& key, bool press, std::string_view command);
    /// Removes the binding if there is one; the observers hear of it either way.
    void unbind(const KeyEvent& key, bool press);
    /// The bound command line, or an empty one.
    std::string get(const KeyEvent& key, bool press) const;
    /// The texts of the keys whose binding is exactly this command line, in key order.
    std::vector<std::string> keysBoundTo(std::string_view command, bool press) const;
    /// True while no key is bound, on press or on release.
    bool isEmpty() const { return pressBindings.empty() && releaseBindings.empty(); }

    static std::string formatKey(const KeyEvent& key);
    /// Reads a key text; false, and the event untouched, when the key name is unknown. Names
    /// are case-sensitive; the modifier words may also be written in lower case.
    bool parseKey(std::string_view text, KeyEvent& key) const;
    /// Whether the key's text reads back as the same key, so that a binding of it can be saved.
    /// The control characters without a name of their own (Ctrl+A gives character 1) have none.
    bool hasKeyText(const KeyEvent& key) const;

    using Walker = void(const std::string& key, bool press, const std::string& command, void* userData);
    /// Every press binding in key order, then every release binding.
    void iterate(Walker* walker, void* userData) const;

    /// Observers hear of every bind and unbind with the key's text; an unbind has an empty
    /// command line.
    void addObserver(Walker* observer, void* userData);
    void removeObserver(Walker* observer, void* userData);

private:
    KeyBindings();

    void notify(const KeyEvent& key, bool press, const std::string& command);

    using BindingMap = std::map<KeyEvent, std::string, KeyEventLess>;
    BindingMap& bindings(bool press) { return press ? pressBindings : releaseBindings; }
    const BindingMap& bindings(bool press) const { return press ? pressBindings : releaseBindings; }

    BindingMap pressBindings;
    BindingMap releaseBindings;
    std::map<std::string, KeyEvent, std::less<>> keyNames;
    ObserverList<Walker> observers;
};

} // namespace vorlak
