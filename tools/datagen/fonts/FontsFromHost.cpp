// The generator of a cross build, which has no FreeType: the fonts come from the generator built
// for the build machine, which fills the same data directory.

#include "../Generators.h"

namespace vorlak::datagen {

bool writeFonts(const std::filesystem::path&) { return true; }

} // namespace vorlak::datagen
