// Reads the data back out of a picture of a run, as a person reads a chart:
// times from the labelled time axis (in the unit its name gives), a lane's
// values from its value axes, the LEDs' colours from the lane's image row by
// row, marks with their titles at the place their foot stands. What it prints
// does not change when the layout does (sizes, margins, lane heights), only
// when what the picture shows does; LED times are read to the pixel.
#pragma once

#include <png.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace qtest {

// A linear map from a coordinate to a value, through two labelled ticks.
struct Axis {
    double p0 = 0, v0 = 0, p1 = 1, v1 = 1;
    double operator()(double p) const { return v0 + (p - p0) * (v1 - v0) / (p1 - p0); }
};

inline std::string picture_number(double v) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2);
    std::string s(text, end);
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

inline std::string picture_unescape(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&#10;", " | "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
            s.replace(at, std::string(from).size(), to);
    // The title's own line breaks, as the file writes them.
    for (std::size_t at = s.find('\n'); at != std::string::npos; at = s.find('\n'))
        s.replace(at, 1, " | ");
    return s;
}

// The value of the attribute after `from` on the line (found by text: a line
// of points or of an image is too long for a regular expression).
inline std::optional<std::string> picture_attribute(const std::string& line, const char* name,
                                                    std::size_t from = 0) {
    const std::string key = std::string(" ") + name + "=\"";
    const std::size_t at = line.find(key, from);
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t begin = at + key.size();
    return line.substr(begin, line.find('"', begin) - begin);
}

inline double picture_double(const std::string& line, const char* name, std::size_t from = 0) {
    std::optional<std::string> v = picture_attribute(line, name, from);
    return v ? std::stod(*v) : NAN;
}

// The text of the first element of the line: its title when it has one,
// else its character data.
inline std::string picture_text(const std::string& line) {
    static const std::regex title(R"re(<title>([^<]*)</title>)re");
    static const std::regex text(R"re(>([^<]*)</text>)re");
    std::smatch m;
    if (std::regex_search(line, m, title) || std::regex_search(line, m, text))
        return picture_unescape(m[1]);
    return "";
}

// The axis of the ticks on the lines from `from` up to the group's end:
// coordinate attribute `coordinate` of each tick's line against its label.
inline std::optional<Axis> picture_axis(const std::vector<std::string>& lines, std::size_t from,
                                        const char* coordinate, double scale = 1) {
    static const std::regex tick(
        R"re(<g class="tick"><line ([^>]*)/><text[^>]*>([^<]*)</text></g>)re");
    std::vector<std::pair<double, double>> ticks;
    for (std::size_t i = from; i < lines.size() && lines[i] != "</g>"; i++) {
        std::smatch m;
        if (std::regex_search(lines[i], m, tick))
            ticks.emplace_back(picture_double(" " + m[1].str(), coordinate),
                               std::stod(m[2]) * scale);
    }
    if (ticks.size() < 2)
        return std::nullopt;
    return Axis{ticks.front().first, ticks.front().second, ticks.back().first, ticks.back().second};
}

// The time axis in milliseconds: its ticks count in the unit its name says.
inline std::optional<Axis> picture_time_axis(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); i++) {
        if (!lines[i].starts_with("<g class=\"axis time\""))
            continue;
        double scale = 1;
        for (std::size_t k = i; k < lines.size() && lines[k] != "</g>"; k++) {
            if (lines[k].find("simulated time (s)") != std::string::npos)
                scale = 1000;
            if (lines[k].find("simulated time (min)") != std::string::npos)
                scale = 60000;
        }
        return picture_axis(lines, i + 1, "x1", scale);
    }
    return std::nullopt;
}

// An 8-bit RGB image.
struct Pixels {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(unsigned x, unsigned y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};

inline Pixels picture_png(const std::string& bytes) {
    Pixels image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return image;
    png.format = PNG_FORMAT_RGB;
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        image.rgb.clear();
        return image;
    }
    image.width = png.width;
    image.height = png.height;
    return image;
}

inline std::string picture_base64(const std::string& text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
        if (v < 0)
            continue;
        bits = bits << 6 | static_cast<uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>(bits >> count & 0xff);
        }
    }
    return out;
}

// The image of the line's <image> element, with where it stands.
struct PlacedImage {
    double x = 0, y = 0;
    Pixels pixels;
};

inline PlacedImage picture_image(const std::string& line) {
    PlacedImage image;
    image.x = picture_double(line, "x");
    image.y = picture_double(line, "y");
    const std::string uri = picture_attribute(line, "xlink:href").value_or("");
    const std::size_t comma = uri.find(',');
    if (comma != std::string::npos)
        image.pixels = picture_png(picture_base64(uri.substr(comma + 1)));
    return image;
}

inline std::string picture_colour(const unsigned char* p) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", p[0], p[1], p[2]);
    return text;
}

// The data of the picture, one line per lane, axis, line, band and mark.
inline std::string picture_data(const std::string& svg) {
    std::vector<std::string> lines;
    std::istringstream in(svg);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const std::optional<Axis> time = picture_time_axis(lines);
    if (!time)
        return "no time axis\n";
    auto t = [&](double x) { return picture_number((*time)(x)); };

    static const std::regex class_of(R"re(class="([^"]*)")re");
    std::ostringstream out;
    std::optional<Axis> value, right;
    PlacedImage leds;
    for (std::size_t i = 0; i < lines.size(); i++) {
        const std::string& line = lines[i];
        std::smatch m;
        if (line == "<g class=\"lane\">" || line.starts_with("<g class=\"axis time\"")) {
            value.reset();
            right.reset();
        } else if (line.starts_with("<rect class=\"lane-area\"")) {
            const double x = picture_double(line, "x");
            out << "lane " << t(x) << "-" << t(x + picture_double(line, "width"));
        } else if (line.starts_with("<text class=\"lane-name\"")) {
            out << " " << picture_text(line);
        } else if (line.starts_with("<text class=\"lane-class\"")) {
            out << " " << picture_text(line) << "\n";
        } else if (line.starts_with("<g class=\"axis value\"")) {
            value = picture_axis(lines, i + 1, "y1");
        } else if (line.starts_with("<g class=\"axis right\"")) {
            right = picture_axis(lines, i + 1, "y1");
        } else if (line.starts_with("<text class=\"axis-name\"") && (value || right)) {
            out << "  axis: " << picture_text(line) << "\n";
        } else if (line.starts_with("<polyline class=\"series ")) {
            const bool on_right = line.starts_with("<polyline class=\"series right\"");
            const Axis& axis = on_right ? *right : *value;
            out << "  " << picture_text(line) << ":";
            std::istringstream points(picture_attribute(line, "points").value_or(""));
            for (std::string p; points >> p;) {
                const std::size_t comma = p.find(',');
                out << " " << t(std::stod(p.substr(0, comma))) << "="
                    << picture_number(axis(std::stod(p.substr(comma + 1))));
            }
            out << "\n";
        } else if (line.starts_with("<image ")) {
            leds = picture_image(line);
            if (i + 1 >= lines.size() || !lines[i + 1].starts_with("<rect class=\"band\""))
                out << "  " << picture_text(line) << "\n";
        } else if (line.starts_with("<rect class=\"band\"") && !leds.pixels.rgb.empty()) {
            // The band's middle row, a run of one colour after another.
            const double mid = picture_double(line, "y") + picture_double(line, "height") / 2;
            const auto row = static_cast<unsigned>(mid - leds.y);
            out << "  " << picture_text(line) << ":";
            std::string colour;
            unsigned from = 0;
            for (unsigned x = 0; x <= leds.pixels.width; x++) {
                const std::string c =
                    x < leds.pixels.width ? picture_colour(leds.pixels.at(x, row)) : "";
                if (x > 0 && c == colour)
                    continue;
                if (x > 0)
                    out << " " << t(leds.x + from) << "-" << t(leds.x + x) << " " << colour;
                colour = c;
                from = x;
            }
            out << "\n";
        } else if (line.starts_with("<g class=\"mark ")) {
            std::regex_search(line, m, class_of);
            const std::string kind = m[1].str().substr(5);
            // Where the mark stands in time: at its foot when it was moved
            // aside from others of its instant.
            const std::size_t foot = line.find("<line class=\"foot\"");
            const std::string x =
                foot != std::string::npos
                    ? picture_attribute(line, "x2", foot).value_or("nan")
                    : picture_attribute(line, "x1")
                          .value_or(picture_attribute(line, "cx").value_or("nan"));
            out << "  " << kind << " " << t(std::stod(x));
            if (kind == "target" && value)
                out << " at " << picture_number((*value)(picture_double(line, "cy")));
            out << ": " << picture_text(line) << "\n";
        }
    }
    return out.str();
}

} // namespace qtest
