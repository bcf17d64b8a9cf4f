#include "picture_png.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qsim {

namespace {

// Bits into bytes, the first bit the lowest, as deflate packs them.
class Bits {
public:
    explicit Bits(std::string& out) : out_(out) {}
    void put(uint32_t value, int count) {
        buffer_ |= static_cast<uint64_t>(value) << used_;
        used_ += count;
        while (used_ >= 8) {
            out_ += static_cast<char>(buffer_ & 0xff);
            buffer_ >>= 8;
            used_ -= 8;
        }
    }
    void finish() {
        if (used_)
            out_ += static_cast<char>(buffer_ & 0xff);
        buffer_ = 0;
        used_ = 0;
    }

private:
    std::string& out_;
    uint64_t buffer_ = 0;
    int used_ = 0;
};

// A Huffman code goes out from its highest bit: the code with its bits in
// the order they are put.
uint32_t reversed(uint32_t code, int length) {
    uint32_t r = 0;
    for (int i = 0; i < length; i++)
        r |= (code >> i & 1) << (length - 1 - i);
    return r;
}

struct Code {
    uint32_t bits;
    int length;
};

// Deflate's fixed codes of the literal bytes, the end of the block (256)
// and the length codes (257 to 285), ready to put.
const std::array<Code, 288>& fixed_codes() {
    static const std::array<Code, 288> codes = [] {
        std::array<Code, 288> c{};
        for (uint32_t s = 0; s < 288; s++) {
            if (s < 144)
                c[s] = {reversed(0x30 + s, 8), 8};
            else if (s < 256)
                c[s] = {reversed(0x190 + s - 144, 9), 9};
            else if (s < 280)
                c[s] = {reversed(s - 256, 7), 7};
            else
                c[s] = {reversed(0xc0 + s - 280, 8), 8};
        }
        return c;
    }();
    return codes;
}

void fixed_code(Bits& bits, int symbol) {
    const Code& c = fixed_codes()[static_cast<std::size_t>(symbol)];
    bits.put(c.bits, c.length);
}

constexpr std::array<int, 29> length_base = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> length_extra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> distance_base = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> distance_extra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void match(Bits& bits, int length, int distance) {
    int l = 28;
    while (length_base[static_cast<std::size_t>(l)] > length)
        l--;
    fixed_code(bits, 257 + l);
    bits.put(static_cast<uint32_t>(length - length_base[static_cast<std::size_t>(l)]),
             length_extra[static_cast<std::size_t>(l)]);
    int d = 29;
    while (distance_base[static_cast<std::size_t>(d)] > distance)
        d--;
    bits.put(reversed(static_cast<uint32_t>(d), 5), 5);
    bits.put(static_cast<uint32_t>(distance - distance_base[static_cast<std::size_t>(d)]),
             distance_extra[static_cast<std::size_t>(d)]);
}

// The data as one deflate block of fixed codes: at each byte the longest
// match among the distances given, else the byte itself.
std::string deflate(const std::vector<uint8_t>& data, const std::vector<std::size_t>& distances) {
    std::string out;
    Bits bits(out);
    bits.put(1, 1); // the last block
    bits.put(1, 2); // of fixed codes
    const std::size_t n = data.size();
    for (std::size_t i = 0; i < n;) {
        std::size_t best = 0, best_distance = 0;
        for (std::size_t d : distances) {
            if (d > i || d > 32768)
                continue;
            const std::size_t most = std::min<std::size_t>(258, n - i);
            std::size_t l = 0;
            // Eight bytes at a time while they match, then byte by byte.
            for (uint64_t a, b; l + 8 <= most; l += 8) {
                std::memcpy(&a, &data[i + l], 8);
                std::memcpy(&b, &data[i + l - d], 8);
                if (a != b)
                    break;
            }
            while (l < most && data[i + l] == data[i + l - d])
                l++;
            if (l > best) {
                best = l;
                best_distance = d;
                if (l == most)
                    break;
            }
        }
        if (best >= 3) {
            match(bits, static_cast<int>(best), static_cast<int>(best_distance));
            i += best;
        } else {
            fixed_code(bits, data[i]);
            i++;
        }
    }
    fixed_code(bits, 256);
    bits.finish();
    return out;
}

// Adler-32 of bytes, carried on from where the sums a and b stand; the sums
// are taken modulo 65521 every 5552 bytes, the most that cannot overflow.
void adler32(uint32_t& a, uint32_t& b, const uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size;) {
        const std::size_t end = std::min(size, i + 5552);
        for (; i < end; i++) {
            a += data[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
}

uint32_t crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t c = i;
            for (int k = 0; k < 8; k++)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (char ch : bytes)
        c = table[(c ^ static_cast<uint8_t>(ch)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(v >> shift & 0xff);
}

void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, crc32(body));
}

} // namespace

std::string png_rgb(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb) {
    // Each row filtered by the difference to the row above (Up) where it
    // repeats that row, else to the pixel on its left (Sub): a band's rows and
    // a colour's run both become zeros.
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    // The checksum goes along: a row of zeros adds nothing to one sum and
    // its length times that sum to the other.
    std::vector<uint8_t> filtered((row + 1) * height);
    uint32_t a = 1, b = 0;
    for (uint32_t y = 0; y < height; y++) {
        const uint8_t* line = rgb.data() + y * row;
        uint8_t* to = filtered.data() + y * (row + 1);
        if (y > 0 && std::equal(line, line + row, line - row)) {
            to[0] = 2; // the rest stays zero
            adler32(a, b, to, 1);
            b = static_cast<uint32_t>((b + static_cast<uint64_t>(row) % 65521 * a) % 65521);
            continue;
        }
        to[0] = 1;
        for (std::size_t x = 0; x < row; x++)
            to[1 + x] = static_cast<uint8_t>(line[x] - (x >= 3 ? line[x - 3] : 0));
        adler32(a, b, to, row + 1);
    }
    const std::size_t stride = row + 1;
    std::string zlib = "\x78\x01";
    zlib += deflate(filtered, {1, 3, stride, 2 * stride, 3 * stride});
    put32(zlib, b << 16 | a);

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
