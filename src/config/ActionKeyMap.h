#pragma once

/// The game's controls: the command lines a player can put on a key from the key-mapping menu,
/// how each is bound (press, release or both), and the default keys.
///
/// It keeps its own picture of which keys carry which action, and changes the real key bindings
/// only by running "bind" and "unbind" command lines, so that every change goes the way a typed
/// command goes and ends up in the configuration file. Keys of the picture are compared as keys,
/// not as texts: "I" and "i" are one key, as in the key bindings.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlak {

enum class BindType : int {
    Press = 0,   ///< bound to the key's press ("down")
    Release = 1, ///< bound to its release ("up")
    Both = 2,    ///< the same command line on press and on release
};

/// Orders key texts by the keys they name; texts that name no key come after, by their bytes.
struct KeyTextLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class ActionKeyMap {
public:
    static ActionKeyMap& instance();

    ActionKeyMap(const ActionKeyMap&) = delete;
    ActionKeyMap& operator=(const ActionKeyMap&) = delete;

    /// Unbinds every current binding, then binds the defaults.
    void resetToDefaults();
    /// Rebuilds the picture from the key bindings without changing them.
    void loadFromKeyBindings();
    /// Puts a known action on a key, first taking off the key's actions it collides with; with
    /// issue, the matching unbind and bind lines run too.
    void associate(const std::string& key, const std::string& action, bool issue);
    /// Takes the action off every key that carries it, running the unbind lines.
    void deassociate(const std::string& action);

    void sendBind(const std::string& action, const std::string& key) const;
    void sendUnbind(const std::string& action, const std::string& key) const;

    /// The walker that loadFromKeyBindings hands to the key bindings.
    static void onKeyBinding(const std::string& key, bool press, const std::string& command, void* userData);

    /// The keys that carry the action now, in key order.
    std::vector<std::string> keysOf(std::string_view action) const;
    /// The bind type of an action; false for a command line that is no action.
    bool bindTypeOf(std::string_view action, BindType& type) const;

private:
    ActionKeyMap();

    using Bindings = std::multimap<std::string, std::string, KeyTextLess>;

    std::map<std::string, BindType, std::less<>> actions;
    Bindings defaultBindings;
    Bindings currentBindings;
};

} // namespace vorlak
