/*
 * Turns option text into numbers, pieces and name lists without throwing on malformed input: a
 * number counts only if the whole text is used up, and failure comes back as an empty optional.
 * ParseInt drops the out-of-range flag that ParseWhole reports.
 */
#include "cli/option_values.h"

#include "document/gallery.h"
#include "fractals/kinds.h"

#include <charconv>
#include <cmath>

ParsedInt ParseWhole(std::string_view text) {
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over.
    if (!text.empty() && text.front() == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    // Checked before the range: from_chars consumes all the digits even on overflow, so
    // "99999999999" is out of range but "99999999999x" is no number.
    if (text.empty() || end != last) {
        return {};
    }
    if (error == std::errc::result_out_of_range) {
        return {std::nullopt, true};
    }
    // Reached by a lone "+", where nothing is left to read and end equals last.
    if (error != std::errc()) {
        return {};
    }
    return {value, false};
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseWhole(text).value;
}

std::optional<double> ParseReal(std::string_view text) {
    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars also reads "inf" and "nan", which isfinite refuses.
    if (text.empty() || end != text.data() + text.size() || error != std::errc() ||
        !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        // The parts are views into text, which must outlive them. Empty parts are kept: "1,,2"
        // gives three, and an empty text gives one.
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

std::string ValidKinds() {
    std::string list;
    for (const FractalKind& kind : FractalKinds()) {
        if (!list.empty()) {
            list += ", ";
        }
        list += std::string(kind.typeKey) + " (\"" + std::string(kind.treeLabel) + "\")";
    }
    return list;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string PresetNames(const std::string& separator) {
    std::string names;
    for (const GalleryFigure& figure : GalleryFigures()) {
        names += (names.empty() ? "" : separator) + std::string(figure.name);
    }
    return names;
}
