#pragma once

/// The notice that goes beside the font pictures in the data directory.

#include <string_view>

namespace vorlak::datagen {

std::string_view fontLicenceNotice();

} // namespace vorlak::datagen
