#pragma once
// stb_image and stb_image_write, from the distribution's shared libstb:
// security fixes reach the game with the system's updates.
#include <stb_image.h>
#include <stb_image_write.h>
