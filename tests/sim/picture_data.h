// Reads the data back out of a picture of a run, as a person reads a chart:
// times from the labelled time axis, a motor's values from its lane's value
// axis, colours from the bands, marks with their titles. What it prints does
// not change when the layout does (sizes, margins, lane heights), only when
// what the picture shows does.
#pragma once

#include <charconv>
#include <cmath>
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

// The value of the attribute on the line (found by text: a line of points
// is too long for a regular expression).
inline std::optional<std::string> picture_attribute(const std::string& line, const char* name) {
    const std::string key = std::string(" ") + name + "=\"";
    const std::size_t at = line.find(key);
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t from = at + key.size();
    return line.substr(from, line.find('"', from) - from);
}

inline double picture_double(const std::string& line, const char* name) {
    std::optional<std::string> v = picture_attribute(line, name);
    return v ? std::stod(*v) : NAN;
}

// The axis of the ticks on the lines from `from` up to the group's end:
// coordinate attribute `coordinate` of each tick's line against its label.
inline std::optional<Axis> picture_axis(const std::vector<std::string>& lines, std::size_t from,
                                        const char* coordinate) {
    static const std::regex tick(
        R"re(<g class="tick"><line ([^>]*)/><text[^>]*>([^<]*)</text></g>)re");
    std::vector<std::pair<double, double>> ticks;
    for (std::size_t i = from; i < lines.size() && lines[i] != "</g>"; i++) {
        std::smatch m;
        if (std::regex_search(lines[i], m, tick))
            ticks.emplace_back(picture_double(" " + m[1].str(), coordinate), std::stod(m[2]));
    }
    if (ticks.size() < 2)
        return std::nullopt;
    return Axis{ticks.front().first, ticks.front().second, ticks.back().first, ticks.back().second};
}

// The data of the picture, one line per lane, line, band and mark.
inline std::string picture_data(const std::string& svg) {
    std::vector<std::string> lines;
    std::istringstream in(svg);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::optional<Axis> time;
    for (std::size_t i = 0; i < lines.size(); i++)
        if (lines[i].starts_with("<g class=\"axis time\""))
            time = picture_axis(lines, i + 1, "x1");
    if (!time)
        return "no time axis\n";
    auto t = [&](double x) { return picture_number((*time)(x)); };

    static const std::regex text_of(R"re(>([^<]*)</text>)re");
    static const std::regex title_of(R"re(<title>([^<]*)</title>)re");
    static const std::regex class_of(R"re(class="([^"]*)")re");
    std::ostringstream out;
    std::optional<Axis> value, duty;
    std::string led;
    for (std::size_t i = 0; i < lines.size(); i++) {
        const std::string& line = lines[i];
        std::smatch m;
        if (line.starts_with("<g class=\"lane ")) {
            value.reset();
            duty.reset();
        } else if (line.starts_with("<rect class=\"lane-area\"")) {
            const double x = picture_double(line, "x");
            out << "lane " << t(x) << "-" << t(x + picture_double(line, "width"));
        } else if (line.starts_with("<text class=\"lane-name\"") &&
                   std::regex_search(line, m, text_of)) {
            out << " " << picture_unescape(m[1]);
        } else if (line.starts_with("<text class=\"lane-class\"") &&
                   std::regex_search(line, m, text_of)) {
            out << " " << picture_unescape(m[1]) << "\n";
        } else if (line.starts_with("<g class=\"axis value\"")) {
            value = picture_axis(lines, i + 1, "y1");
        } else if (line.starts_with("<g class=\"axis duty\"")) {
            duty = picture_axis(lines, i + 1, "y1");
        } else if (line.starts_with("<polyline class=\"series ")) {
            std::regex_search(line, m, class_of);
            const std::string name = m[1].str().substr(7);
            const Axis& axis = name == "duty" ? *duty : *value;
            out << "  " << name << ":";
            std::istringstream points(picture_attribute(line, "points").value_or(""));
            for (std::string p; points >> p;) {
                const std::size_t comma = p.find(',');
                out << " " << t(std::stod(p.substr(0, comma))) << "="
                    << picture_number(axis(std::stod(p.substr(comma + 1))));
            }
            out << "\n";
        } else if (line.starts_with("<g class=\"led\"") && std::regex_search(line, m, title_of)) {
            led = m[1];
            out << "  " << led << ":";
        } else if (line.starts_with("<rect x=") && !led.empty()) {
            const double x = picture_double(line, "x");
            out << " " << t(x) << "-" << t(x + picture_double(line, "width")) << " "
                << picture_attribute(line, "fill").value_or("?");
        } else if (line == "</g>" && !led.empty()) {
            out << "\n";
            led.clear();
        } else if (line.starts_with("<g class=\"mark ")) {
            std::regex_search(line, m, class_of);
            const std::string kind = m[1].str().substr(5);
            std::smatch title;
            std::regex_search(line, title, title_of);
            const std::string x = picture_attribute(line, "x1")
                                      .value_or(picture_attribute(line, "cx").value_or("nan"));
            out << "  " << kind << " " << t(std::stod(x));
            if (kind == "target" && value)
                out << " at " << picture_number((*value)(picture_double(line, "cy")));
            out << ": " << picture_unescape(title[1]) << "\n";
        }
    }
    return out.str();
}

} // namespace qtest
