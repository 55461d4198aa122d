#pragma once

#include <cstddef>
#include <vector>

#include "history/value_history.h"

namespace zrk::history {

struct Point {
    double seconds = 0;  // steady clock
    double value = 0;
    bool operator==(const Point&) const = default;
};
using Piece = std::vector<Point>;

// Lines join the polls; steps hold each value until the next poll (lamps,
// inputs and outputs).
enum class Shape { Line, Steps };

// A column's answered values between `from` and `to` (steady-clock seconds),
// in unbroken pieces: a poll that asked and got no answer ends a piece, and
// so does a pause between two polls well beyond their usual interval (the
// automatic mode was off). Repeated values are kept only where they start
// and end, and a line with more than `maxPoints` points keeps the lowest and
// highest of each stretch, so a day of polls draws as fast as a minute.
std::vector<Piece> piecesOf(const ValueHistory& history, int column, double from, double to, Shape shape,
                            std::size_t maxPoints = 4000);

// The first sample at or after `seconds` (size() when none).
std::size_t firstAtOrAfter(const ValueHistory& history, double seconds);

}  // namespace zrk::history
