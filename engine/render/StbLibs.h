#pragma once
// stb_image and stb_image_write; their implementations live in StbLibs.cpp
// (stb_truetype is private to Font.cpp).
#include <stb_image.h>
#include <stb_image_write.h>
