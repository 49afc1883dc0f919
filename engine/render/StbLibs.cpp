// One translation unit holds the image implementations for the whole
// program (the asset generators link them from here too).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "engine/render/StbLibs.h"
#pragma GCC diagnostic pop
