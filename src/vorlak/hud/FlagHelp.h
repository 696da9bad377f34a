#pragma once

/// The flag help: the carried flag kind's help text, word-wrapped to three quarters of the view's
/// width and shown in the middle of the picture for a while after the flag is picked up.
///
/// The wrapped text holds its lines one after another, each ended by a NUL character.

#include <functional>
#include <string>
#include <string_view>

namespace vorlak {

/// Wraps an already translated help text. Runs of spaces count as one; a word goes on a new line
/// when it would reach the limit. Every word is preceded by a space unless it opens a new line.
std::string wrapHelpText(std::string_view text, const std::function<float(std::string_view)>& measure,
                         float spaceWidth, float limit);

/// The number of lines of a wrapped text.
int wrappedLineCount(std::string_view wrapped);

} // namespace vorlak
