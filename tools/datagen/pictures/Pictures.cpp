#include "../Generators.h"

namespace vorlak::datagen {

bool writePictures(const std::filesystem::path&) { return true; }

} // namespace vorlak::datagen
