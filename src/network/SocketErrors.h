#pragma once

/// Readable texts for socket errors, and the reports that name them.
///
/// Codes are in the Winsock numbering on every system (see Socket.h). A report goes through the
/// error reporter, so the player reads it translated, with the code in decimal after the text.

#include <optional>
#include <string_view>

namespace vorlak {

/// The text of a socket error code, "<unknown error>" for a code that the table lacks.
std::string_view socketErrorText(int code);

/// Reports the last socket error: "{1}: {2} ({3})" with the context, or "{1} ({2})" without one.
void reportSocketError(std::optional<std::string_view> context);
/// The same report for a given code, as the resolver hands its errors back.
void reportSocketErrorCode(std::optional<std::string_view> context, int code);
/// A failed host look-up, reported like a socket error.
void reportResolverError(std::optional<std::string_view> context, int code);

} // namespace vorlak
