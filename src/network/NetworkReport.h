#pragma once

/// The network layer's way to the player: messages with numbered placeholders, handed on to the
/// error reporter, which translates them before filling the placeholders.

#include <initializer_list>
#include <string>
#include <string_view>

namespace vorlak {

void reportNetworkError(std::string_view message, std::initializer_list<std::string> parameters = {});

} // namespace vorlak
