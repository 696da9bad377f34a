/*
 * Translates text first and fills its placeholder afterwards, so the catalog is searched with the
 * placeholder still in it.
 */
#include "vorlak/play/AlertText.h"

#include "config/TranslationCatalog.h"

namespace vorlak {

std::string translated(std::string_view text) {
    const TranslationCatalog* catalog = TranslationCatalogSet::getCurrent();
    return catalog != nullptr ? catalog->getLocalString(text) : std::string(text);
}

std::string translatedWith(std::string_view text, std::string_view placeholder, std::string_view value) {
    std::string result = translated(text);
    // An empty placeholder would match at 0 and prepend the value; only the first match is
    // replaced.
    if (const std::size_t at = result.find(placeholder); !placeholder.empty() && at != std::string::npos)
        result.replace(at, placeholder.size(), value);
    return result;
}

std::string countdownAlert(std::string_view text, int seconds) {
    return translatedWith(text, "%d", std::to_string(seconds));
}

} // namespace vorlak
