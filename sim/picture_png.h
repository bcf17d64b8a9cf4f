// PNG images for the picture of a run, written without a compression
// library: the image rows filtered as PNG does, then compressed with deflate's
// fixed codes and matches against the bytes a pixel and a few rows back, which
// is what an image of coloured bands repeats. The same pixels give the same
// bytes on every platform.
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
