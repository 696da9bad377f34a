/*
 * Holds two tables, one of command lines with their bind types and one of default keys, and keeps
 * the live key assignments consistent with them. The constructor copies the tables into maps; the
 * current assignments start empty and are filled by loading from the key bindings, by resetting,
 * or one at a time. Both loading and single changes go through associate, which settles collisions
 * on a key. Changes reach the real bindings as command lines built by sendBind and sendUnbind,
 * whose bind type decides whether the down state, the up state or both are addressed.
 */
#include "config/ActionKeyMap.h"

#include "config/CommandTable.h"
#include "config/KeyBindings.h"

#include <array>

namespace vorlak {

namespace {

// The action text is the whole command line and is looked up by exact comparison, so "set
// displayRadarRange 0.5" is an action while "set displayRadarRange 0.50" is not.
struct ActionRow {
    const char* action;
    BindType type;
};

// A type set here decides both which states get bound and which actions can share a key. Changing
// "restart" from Release to Press, for instance, would make it collide with "identify" on the keys
// they share by default.
constexpr std::array kActions{
    ActionRow{"quit", BindType::Press},
    ActionRow{"fire", BindType::Both},
    ActionRow{"drop", BindType::Press},
    ActionRow{"identify", BindType::Press},
    ActionRow{"jump", BindType::Press},
    ActionRow{"send all", BindType::Press},
    ActionRow{"send team", BindType::Press},
    ActionRow{"send nemesis", BindType::Press},
    ActionRow{"send recipient", BindType::Press},
    ActionRow{"toggle displayScore", BindType::Press},
    ActionRow{"toggle displayBinoculars", BindType::Press},
    ActionRow{"pause", BindType::Press},
    ActionRow{"screenshot", BindType::Press},
    ActionRow{"time backward", BindType::Press},
    ActionRow{"time forward", BindType::Press},
    ActionRow{"toggle displayRadarFlags", BindType::Press},
    ActionRow{"toggle displayMainFlags", BindType::Press},
    ActionRow{"silence", BindType::Press},
    ActionRow{"toggle displayLabels", BindType::Press},
    ActionRow{"destruct", BindType::Press},
    ActionRow{"roam rotate stop", BindType::Release},
    ActionRow{"roam rotate left", BindType::Both},
    ActionRow{"roam rotate right", BindType::Both},
    ActionRow{"roam rotate up", BindType::Both},
    ActionRow{"roam rotate down", BindType::Both},
    ActionRow{"roam translate left", BindType::Both},
    ActionRow{"roam translate right", BindType::Both},
    ActionRow{"roam translate forward", BindType::Both},
    ActionRow{"roam translate backward", BindType::Both},
    ActionRow{"roam translate up", BindType::Both},
    ActionRow{"roam translate down", BindType::Both},
    ActionRow{"roam cycle subject backward", BindType::Press},
    ActionRow{"roam cycle subject forward", BindType::Press},
    ActionRow{"roam cycle type forward", BindType::Press},
    ActionRow{"roam zoom in", BindType::Both},
    ActionRow{"roam zoom out", BindType::Both},
    ActionRow{"roam zoom normal", BindType::Both},
    ActionRow{"servercommand", BindType::Press},
    ActionRow{"toggle displayFlagHelp", BindType::Press},
    ActionRow{"scrollpanel up", BindType::Press},
    ActionRow{"scrollpanel down", BindType::Press},
    ActionRow{"set displayRadarRange 0.25", BindType::Press},
    ActionRow{"set displayRadarRange 0.5", BindType::Press},
    ActionRow{"set displayRadarRange 1.0", BindType::Press},
    ActionRow{"toggle slowKeyboard", BindType::Press},
    ActionRow{"hunt", BindType::Press},
    ActionRow{"restart", BindType::Release},
    ActionRow{"autopilot", BindType::Press},
    ActionRow{"messagepanel all", BindType::Press},
    ActionRow{"messagepanel chat", BindType::Press},
    ActionRow{"messagepanel server", BindType::Press},
    ActionRow{"messagepanel misc", BindType::Press},
};

// One key may have several rows and one action several keys.
struct DefaultKey {
    const char* key;
    const char* action;
};

// Each action named here must also be in kActions, because sendBind silently skips an unknown one.
// These rows enter the map without a collision check, so rows for the same key must have types
// that can live together: "I" carries "identify" on press and "restart" on release.
constexpr std::array kDefaultKeys{
    DefaultKey{"F12", "quit"},
    DefaultKey{"Left Mouse", "fire"},
    DefaultKey{"Enter", "fire"},
    DefaultKey{"Middle Mouse", "drop"},
    DefaultKey{"Space", "drop"},
    DefaultKey{"Right Mouse", "identify"},
    DefaultKey{"I", "identify"},
    DefaultKey{"Tab", "jump"},
    DefaultKey{"N", "send all"},
    DefaultKey{"M", "send team"},
    DefaultKey{",", "send nemesis"},
    DefaultKey{".", "send recipient"},
    DefaultKey{"S", "toggle displayScore"},
    DefaultKey{"B", "toggle displayBinoculars"},
    DefaultKey{"Pause", "pause"},
    DefaultKey{"P", "pause"},
    DefaultKey{"F5", "screenshot"},
    DefaultKey{"-", "time backward"},
    DefaultKey{"=", "time forward"},
    DefaultKey{"H", "toggle displayRadarFlags"},
    DefaultKey{"J", "toggle displayMainFlags"},
    DefaultKey{"K", "silence"},
    DefaultKey{"L", "toggle displayLabels"},
    DefaultKey{"Delete", "destruct"},
    DefaultKey{"Left Arrow", "roam rotate stop"},
    DefaultKey{"Right Arrow", "roam rotate stop"},
    DefaultKey{"Up Arrow", "roam rotate stop"},
    DefaultKey{"Down Arrow", "roam rotate stop"},
    DefaultKey{"Ctrl+Left Arrow", "roam rotate left"},
    DefaultKey{"Ctrl+Right Arrow", "roam rotate right"},
    DefaultKey{"Ctrl+Up Arrow", "roam rotate up"},
    DefaultKey{"Ctrl+Down Arrow", "roam rotate down"},
    DefaultKey{"Shift+Left Arrow", "roam translate left"},
    DefaultKey{"Shift+Right Arrow", "roam translate right"},
    DefaultKey{"Shift+Up Arrow", "roam translate forward"},
    DefaultKey{"Shift+Down Arrow", "roam translate backward"},
    DefaultKey{"Alt+Up Arrow", "roam translate up"},
    DefaultKey{"Alt+Down Arrow", "roam translate down"},
    DefaultKey{"F6", "roam cycle subject backward"},
    DefaultKey{"F7", "roam cycle subject forward"},
    DefaultKey{"F8", "roam cycle type forward"},
    DefaultKey{"F9", "roam zoom in"},
    DefaultKey{"F10", "roam zoom out"},
    DefaultKey{"F11", "roam zoom normal"},
    DefaultKey{"O", "servercommand"},
    DefaultKey{"F", "toggle displayFlagHelp"},
    DefaultKey{"Page Up", "scrollpanel up"},
    DefaultKey{"Page Down", "scrollpanel down"},
    DefaultKey{"1", "set displayRadarRange 0.25"},
    DefaultKey{"2", "set displayRadarRange 0.5"},
    DefaultKey{"3", "set displayRadarRange 1.0"},
    DefaultKey{"A", "toggle slowKeyboard"},
    DefaultKey{"U", "hunt"},
    DefaultKey{"Right Mouse", "restart"},
    DefaultKey{"I", "restart"},
    DefaultKey{"9", "autopilot"},
    DefaultKey{"F1", "messagepanel all"},
    DefaultKey{"F2", "messagepanel chat"},
    DefaultKey{"F3", "messagepanel server"},
    DefaultKey{"F4", "messagepanel misc"},
};

bool bindsPress(BindType type) { return type == BindType::Press || type == BindType::Both; }
bool bindsRelease(BindType type) { return type == BindType::Release || type == BindType::Both; }

// Whether an action of type `incoming` takes a key away from an action of type `present`.
bool collides(BindType incoming, BindType present) {
    // Two actions share a key only when one is Press and the other Release. Incoming "hunt"
    // (Press) on "I" displaces "identify" (Press) but leaves "restart" (Release); incoming "fire"
    // (Both) displaces the two of them. An action also collides with itself, which keeps associate
    // from listing it twice on one key.
    switch (incoming) {
    case BindType::Both:
        return true;
    case BindType::Press:
        return present != BindType::Release;
    case BindType::Release:
        return present != BindType::Press;
    }
    // Reached only if the value is none of the enumerators; the key is then cleared as for Both.
    return true;
}

} // namespace

// The multimaps treat texts as the same key when neither orders before the other, so equal_range
// finds an entry even under another spelling of its key. Keys that parse sort before texts that
// don't, which keeps the order consistent when the two kinds are mixed.
bool KeyTextLess::operator()(const std::string& a, const std::string& b) const {
    const KeyBindings& bindings = KeyBindings::instance();
    KeyEvent keyA;
    KeyEvent keyB;
    const bool parsedA = bindings.parseKey(a, keyA);
    const bool parsedB = bindings.parseKey(b, keyB);
    if (parsedA && parsedB) return keyEventLess(keyA, keyB);
    if (parsedA != parsedB) return parsedA;
    return a < b;
}

ActionKeyMap& ActionKeyMap::instance() {
    // The object is never deleted, so code that runs during static destruction can still use it.
    static ActionKeyMap* map = new ActionKeyMap(); // lives until the process ends
    return *map;
}

ActionKeyMap::ActionKeyMap() {
    for (const ActionRow& row : kActions) actions.emplace(row.action, row.type);
    // Each insertion compares keys through KeyTextLess, so building this map already uses
    // KeyBindings. The current assignments are left empty here.
    for (const DefaultKey& row : kDefaultKeys) defaultBindings.emplace(row.key, row.action);
}

bool ActionKeyMap::bindTypeOf(std::string_view action, BindType& type) const {
    // The map's transparent comparator allows the lookup by string_view without building a string.
    // On failure the caller's type is left as it was, which associate relies on.
    const auto found = actions.find(action);
    if (found == actions.end()) return false;
    type = found->second;
    return true;
}

void ActionKeyMap::sendBind(const std::string& action, const std::string& key) const {
    BindType type{};
    if (!bindTypeOf(action, type)) return;
    // Words are quoted with escapes, so keys such as '"' and '\' bind like any other.
    const std::string quotedKey = alwaysQuotedWord(key);
    // Quoting keeps an action of several words as one argument. For "toggle displayScore" on "S",
    // the bind command receives the key, the state and the whole action as its third argument.
    const std::string quotedAction = alwaysQuotedWord(action);
    const auto bindLine = [&](std::string_view state) {
        std::string line = "bind ";
        line.append(quotedKey).append(" ").append(state).append(" ").append(quotedAction);
        return line;
    };
    // A Both action needs two lines, since a bind line names a single state: "fire" on "Enter"
    // runs one with down and one with up.
    if (bindsPress(type)) CommandTable::instance().run(bindLine("down"));
    if (bindsRelease(type)) CommandTable::instance().run(bindLine("up"));
}

// The action never appears in the line; it only selects the states to clear. Taking "identify" off
// "I" clears down alone, so a "restart" bound to up on that key survives.
void ActionKeyMap::sendUnbind(const std::string& action, const std::string& key) const {
    BindType type{};
    if (!bindTypeOf(action, type)) return;
    std::string line = "unbind ";
    line.append(alwaysQuotedWord(key)).append(" ");
    if (bindsPress(type)) CommandTable::instance().run(line + "down");
    if (bindsRelease(type)) CommandTable::instance().run(line + "up");
}

void ActionKeyMap::resetToDefaults() {
    // The old assignments must be unbound before they are overwritten, as they are the only record
    // of what to unbind. Bindings for command lines that are no action are not in that record and
    // get no unbind line.
    for (const auto& [key, action] : currentBindings) sendUnbind(action, key);
    currentBindings = defaultBindings;
    for (const auto& [key, action] : currentBindings) sendBind(action, key);
}

// The state is ignored because the action's own type decides how it is recorded. A Both action
// reported for down and again for up still ends as one entry, since the second report replaces the
// first. The user data must be the ActionKeyMap being filled.
void ActionKeyMap::onKeyBinding(const std::string& key, bool, const std::string& command, void* userData) {
    static_cast<ActionKeyMap*>(userData)->associate(key, command, false);
}

void ActionKeyMap::loadFromKeyBindings() {
    currentBindings.clear();
    KeyBindings::instance().iterate(onKeyBinding, this);
}

void ActionKeyMap::associate(const std::string& key, const std::string& action, bool issue) {
    BindType type{};
    // Command lines that are no action are dropped here, so loading skips bindings typed for other
    // commands.
    if (!bindTypeOf(action, type)) return;
    auto [entry, end] = currentBindings.equal_range(key);
    while (entry != end) {
        // If the lookup fails, present stays Both, which collides with every type, and the entry
        // is removed.
        BindType present = BindType::Both;
        bindTypeOf(entry->second, present);
        if (!collides(type, present)) {
            ++entry;
            continue;
        }
        // The unbind line goes out before the erase, because its arguments are references into the
        // entry. It must also precede the new bind line: an unbind names only key and state and
        // would otherwise take off the new action.
        if (issue) sendUnbind(entry->second, entry->first);
        // Erasing from a multimap invalidates only the erased entry, so end stays valid through
        // the loop.
        entry = currentBindings.erase(entry);
    }
    currentBindings.emplace(key, action);
    if (issue) sendBind(action, key);
}

void ActionKeyMap::deassociate(const std::string& action) {
    // The map is ordered by key, not by action, so finding an action means walking all entries.
    // Other actions on the same keys stay.
    for (auto entry = currentBindings.begin(); entry != currentBindings.end();) {
        if (entry->second != action) {
            ++entry;
            continue;
        }
        sendUnbind(action, entry->first);
        entry = currentBindings.erase(entry);
    }
}

// Returns copies, so the result stays usable after the assignments change; it is empty when no key
// carries the action. After a reset, "fire" gives both "Left Mouse" and "Enter".
std::vector<std::string> ActionKeyMap::keysOf(std::string_view action) const {
    std::vector<std::string> keys;
    for (const auto& [key, bound] : currentBindings)
        if (bound == action) keys.push_back(key);
    return keys;
}

} // namespace vorlak
