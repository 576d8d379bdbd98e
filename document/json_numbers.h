// The numbers a document's reader accepts: whole numbers within int, and coordinates a 32-bit
// float holds.
#pragma once

#include <QJsonValue>
#include <cmath>
#include <limits>
#include <optional>

// A whole number within int, or nothing.
inline std::optional<int> WholeNumber(const QJsonValue& value) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::floor(number) ||
        number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// A finite number that a 32-bit float holds, or nothing.
inline std::optional<float> Coordinate(const QJsonValue& value) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}
