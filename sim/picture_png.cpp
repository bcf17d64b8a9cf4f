#include "picture_png.h"

#include <algorithm>

#include <zlib.h>

namespace qsim {

namespace {

void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(v >> shift & 0xff);
}

void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                           static_cast<uInt>(body.size()))));
}

} // namespace

std::string png_rgb(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb) {
    // Each row filtered by the difference to the row above (Up) where it
    // repeats that row, else to the pixel on its left (Sub): a band's rows and
    // a colour's run both become zeros, which deflate packs into little.
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<uint8_t> filtered((row + 1) * height);
    for (uint32_t y = 0; y < height; y++) {
        const uint8_t* line = rgb.data() + y * row;
        uint8_t* to = filtered.data() + y * (row + 1);
        if (y > 0 && std::equal(line, line + row, line - row)) {
            to[0] = 2; // the rest stays zero
            continue;
        }
        to[0] = 1;
        for (std::size_t x = 0; x < row; x++)
            to[1 + x] = static_cast<uint8_t>(line[x] - (x >= 3 ? line[x - 3] : 0));
    }
    // zlib's quickest level: the filtered rows are mostly zeros, which any
    // level packs into little. The same pixels give the same bytes wherever
    // the same zlib is linked.
    uLongf size = compressBound(static_cast<uLong>(filtered.size()));
    std::string zlib(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(zlib.data()), &size, filtered.data(),
                  static_cast<uLong>(filtered.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    zlib.resize(size);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, width);
    put32(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, filters, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", "");
    return png;
}

std::string base64(std::string_view bytes) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        for (std::size_t k = 0; k < 3; k++)
            v = v << 8 | (k < n ? static_cast<uint8_t>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; k++)
            out += k <= n ? digits[v >> (18 - 6 * k) & 63] : '=';
    }
    return out;
}

} // namespace qsim
