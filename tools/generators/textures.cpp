#include "tools/generators/Generators.h"

namespace fl::gen {

bool generateTextures(const std::filesystem::path&) { return true; }

}  // namespace fl::gen
