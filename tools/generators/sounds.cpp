#include "tools/generators/Generators.h"

namespace fl::gen {

bool generateSounds(const std::filesystem::path&) { return true; }

}  // namespace fl::gen
