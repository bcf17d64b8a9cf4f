// PNG images for the picture of a run: the image rows filtered as PNG does,
// then compressed by zlib.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qsim {

// The PNG file of an 8-bit RGB image, rows from the top, 3 bytes a pixel.
std::string png_rgb(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb);

// The bytes in base64, as a data: URI carries them.
std::string base64(std::string_view bytes);

} // namespace qsim
