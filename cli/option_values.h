// Reading the renderer's option values: whole and real numbers, lists of them separated by
// commas, and the names the options take (the kinds, the gallery's presets).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A whole number; outOfRange when it is one but does not fit an int.
struct ParsedInt {
    std::optional<int> value;
    bool outOfRange = false;
};
ParsedInt ParseWhole(std::string_view text);
std::optional<int> ParseInt(std::string_view text);
// A number of the text, whole of it and finite.
std::optional<double> ParseReal(std::string_view text);
std::vector<std::string_view> Split(std::string_view text, char separator);

// The numbers of a list separated by commas, each read by parse; nothing unless there are
// `count` of them and each reads.
template <typename Number>
std::optional<std::vector<Number>> ParseList(std::string_view text, std::size_t count,
                                             std::optional<Number> (*parse)(std::string_view)) {
    const auto parts = Split(text, ',');
    if (parts.size() != count) {
        return std::nullopt;
    }
    std::vector<Number> numbers;
    for (const std::string_view part : parts) {
        const std::optional<Number> number = parse(part);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    return numbers;
}

// The kinds as --kind takes them, and the gallery's names joined by the separator.
std::string ValidKinds();
std::string PresetNames(const std::string& separator);
// The text in lower case (ASCII).
std::string Lower(std::string text);
