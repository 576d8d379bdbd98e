// How canvas units go to device pixels: x to the right from the canvas's left plus the x offset,
// y up from its bottom: the device's y is height - y - yOffset. One value, made from the
// generator's canvas fields, that every drawing step and fast path maps through.
#pragma once

#include "fractals/drawing_budget.h"
#include "fractals/geometry.h"
#include "platform/cdc.h"
#include "platform/vector_ops.h"

#include <cmath>
#include <cstdint>
#include <cstring>

struct CanvasTransform {
    double height = 0.0;
    double xOffset = 0.0;
    double yOffset = 0.0;

    // The device coordinates of a canvas point, before truncation.
    double DeviceX(double x) const { return x + xOffset; }
    double DeviceY(double y) const { return height - y - yOffset; }
    // The device pixel of a canvas point.
    CPoint ToDevice(double x, double y) const {
        return {TruncToDevice(DeviceX(x)), TruncToDevice(DeviceY(y))};
    }
    // The canvas box of a device rectangle, with a pixel to spare on every side.
    CanvasBox CanvasOf(const CRect& device) const {
        return {static_cast<double>(device.left) - xOffset - 1,
                static_cast<double>(device.right) - xOffset + 1,
                height - yOffset - device.bottom - 1, height - yOffset - device.top + 1};
    }
    // The farthest from 0 a device coordinate may lie for canvas coordinates within `most` of 0.
    double DeviceBound(double most) const {
        return most + std::fabs(xOffset) + std::fabs(height) + std::fabs(yOffset);
    }

    // The transform for x and y side by side: x + xOffset, and height - y - yOffset formed as
    // (-y + height) - yOffset, the same numbers. Made once before a loop over points.
    struct SideBySide {
        vec::Doubles shift, lift;
    };
    SideBySide ForPairs() const { return {vec::XY(xOffset, height), vec::XY(0.0, yOffset)}; }
    static vec::Doubles DeviceCoordinates(vec::Doubles xy, const SideBySide& to) {
        return vec::Sub(vec::Add(vec::Mul(xy, vec::XY(1.0, -1.0)), to.shift), to.lift);
    }
    // Whether both device coordinates lie well inside the int range, so that they convert
    // without the checks of the general conversion.
    static bool WellInside(vec::Doubles device) {
        const vec::Doubles size = vec::AndNot(vec::Both(-0.0), device);
        return vec::SignBits(vec::Less(size, vec::Both(1073741824.0))) == 3; // 2^30
    }
    // The device pixel of a canvas point, x and y side by side, as ToDevice finds it.
    CPoint DevicePixel(vec::Doubles xy, const SideBySide& to) const {
        const vec::Doubles device = DeviceCoordinates(xy, to);
        if (WellInside(device)) [[likely]] {
            const vec::Ints whole = vec::Truncate(device);
            return {vec::FirstInt(whole), vec::SecondInt(whole)};
        }
        return ToDevice(vec::X(xy), vec::Y(xy));
    }
    // The same pixel as one 64-bit value laid out as a CPoint is in memory, for loops that
    // compare and store pixels without a branch.
    static_assert(sizeof(CPoint) == sizeof(std::uint64_t));
    std::uint64_t DevicePixelBits(vec::Doubles xy, const SideBySide& to) const {
        const vec::Doubles device = DeviceCoordinates(xy, to);
        if (WellInside(device)) [[likely]] {
            return static_cast<std::uint64_t>(vec::LowTwoInts(vec::Truncate(device)));
        }
        const CPoint pixel = ToDevice(vec::X(xy), vec::Y(xy));
        std::uint64_t bits = 0;
        std::memcpy(&bits, &pixel, sizeof bits);
        return bits;
    }
};
