#include "../Generators.h"

namespace vorlak::datagen {

bool writeSounds(const std::filesystem::path&) { return true; }

} // namespace vorlak::datagen
