/*
 * Edits a list of callsigns that the caller owns, comparing names exactly, upper and lower case
 * included.
 */
#include "vorlak/chat/SilenceList.h"

#include <algorithm>

namespace vorlak {

bool isSilenced(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool addSilenced(std::vector<std::string>& list, std::string_view name) {
    if (isSilenced(list, name)) return false;
    list.emplace_back(name);
    return true;
}

bool removeSilenced(std::vector<std::string>& list, std::string_view name) {
    const auto end = std::remove(list.begin(), list.end(), name);
    // This must be read before the erase, which makes the iterator invalid.
    const bool found = end != list.end();
    list.erase(end, list.end());
    return found;
}

std::string toggleSilence(std::vector<std::string>& list, std::string_view name, bool playerExists) {
    const std::string text(name);
    // Removal is tried first, so the same name given twice is silenced and then heard again, and a
    // player who has left can still be taken off the list.
    if (removeSilenced(list, name)) {
        return !playerExists && name == kSilenceEverybody ? "Unblocked Msgs" : "Unsilenced " + text;
    }
    if (playerExists) {
        addSilenced(list, name);
        return "Silenced " + text;
    }
    if (name == kSilenceEverybody) {
        addSilenced(list, name);
        return "Silenced All Msgs";
    }
    return text + " Does not exist";
}

} // namespace vorlak
