// quorbit-icon PATH: writes the packages' icon, 500 x 500 RGBA as the host's
// package icons are: a dark disc with a ring around it and a bright point on
// the ring, on a transparent ground. Each pixel's coverage is sampled 4 x 4
// times, so that the edges are smooth.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int size = 500;
constexpr int samples = 4;

struct Colour {
    double r, g, b;
};

// What covers the point (x, y), in pixels from the top left: the colour and
// whether anything does.
bool shade(double x, double y, Colour& out) {
    const double cx = size / 2.0, cy = size / 2.0;
    const double dx = x - cx, dy = y - cy;
    const double r = std::sqrt(dx * dx + dy * dy);
    // The point on the ring, up and to the right.
    const double px = cx + 190 * std::cos(-0.8), py = cy + 190 * std::sin(-0.8);
    if (std::hypot(x - px, y - py) < 34) {
        out = {1.0, 0.78, 0.25};
        return true;
    }
    if (r > 176 && r < 204) {
        out = {0.55, 0.75, 0.95};
        return true;
    }
    if (r < 140) {
        out = {0.10, 0.16, 0.30};
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorbit-icon PATH\n");
        return 2;
    }
    std::vector<png_byte> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; sy++)
                for (int sx = 0; sx < samples; sx++) {
                    Colour c;
                    if (shade(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples, c)) {
                        r += c.r;
                        g += c.g;
                        b += c.b;
                        a += 1;
                    }
                }
            png_byte* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            const double n = samples * samples;
            // Colour unpremultiplied: the covered samples' mean.
            p[0] = static_cast<png_byte>(a > 0 ? std::lround(255 * r / a) : 0);
            p[1] = static_cast<png_byte>(a > 0 ? std::lround(255 * g / a) : 0);
            p[2] = static_cast<png_byte>(a > 0 ? std::lround(255 * b / a) : 0);
            p[3] = static_cast<png_byte>(std::lround(255 * a / n));
        }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = size;
    image.height = size;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, argv[1], 0, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "quorbit-icon: cannot write %s: %s\n", argv[1], image.message);
        return 1;
    }
    return 0;
}
