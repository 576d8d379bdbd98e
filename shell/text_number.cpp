/*
 * Turns typed text into int coordinates without ever rejecting it: what lies outside int's range
 * is brought to the nearest end and flagged. ReadTypedLine does this for four texts and gathers
 * the flagged ones into one note.
 */
#include "shell/text_number.h"

#include <cstdint>
#include <limits>

TypedNumber ReadTypedNumber(std::string_view text) {
    std::size_t i = 0;
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (i < text.size() && isSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    // Stays 0 when no digit follows, so empty text and "abc" both read as 0, unflagged; "12abc"
    // reads as 12.
    std::int64_t magnitude = 0;
    bool beyond = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit) {
            // Cutting here also keeps the next multiplication by ten within 64 bits, however many
            // digits follow.
            magnitude = limit; // further digits cannot bring it back into range
            beyond = true;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Catches "2147483648" too, which equals the limit and so passes the loop without being
    // flagged.
    if (value > std::numeric_limits<int>::max()) {
        return {std::numeric_limits<int>::max(), true};
    }
    // -2^31 itself is in range; only a magnitude cut at the limit went past it.
    return {static_cast<int>(value), beyond};
}

TypedLineRead ReadTypedLine(const std::array<std::string, 4>& texts) {
    static constexpr const char* kNames[] = {"A x", "A y", "B x", "B y"};
    TypedLineRead typed;
    // In the same order as kNames and the texts, as one index serves all three.
    int* fields[] = {&typed.line.startX, &typed.line.startY, &typed.line.endX, &typed.line.endY};
    std::string clamped;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TypedNumber number = ReadTypedNumber(texts[i]);
        *fields[i] = number.value;
        if (number.clamped) {
            clamped += (clamped.empty() ? "" : ", ") + std::string(kNames[i]) + " " +
                       std::to_string(number.value);
        }
    }
    if (!clamped.empty()) {
        typed.clampedNote = "Beyond the whole-number range, so drawn with " + clamped + ".";
    }
    return typed;
}
