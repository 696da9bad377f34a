#pragma once

/// Texts of the heads-up alerts that carry a value. The English text is translated first and the
/// value put in afterwards, so that a translation is looked up by the text as written, and a
/// translation is never taken as a format.

#include <string>
#include <string_view>

namespace vorlak {

/// The translation of the text, or the text itself.
std::string translated(std::string_view text);
/// The translation of the text with its first placeholder replaced by the value.
std::string translatedWith(std::string_view text, std::string_view placeholder, std::string_view value);

/// A countdown's alert, "Pausing in %d" or "Self Destructing in %d", showing the whole seconds.
std::string countdownAlert(std::string_view text, int seconds);

} // namespace vorlak
