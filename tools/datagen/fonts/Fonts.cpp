#include "../Generators.h"

namespace vorlak::datagen {

bool writeFonts(const std::filesystem::path&) { return true; }

} // namespace vorlak::datagen
