#include "history/history_pieces.h"

#include <algorithm>

namespace zrk::history {
namespace {

// Below this, a pause between polls is never a gap: one missed tick or a
// slow reply is no reason to break a line.
constexpr double kShortestGap = 2.0;

// How far apart the column's polls usually are: the median interval.
double usualInterval(const ValueHistory& history, int column, std::size_t first, double to) {
    std::vector<double> intervals;
    double previous = -1;
    for (std::size_t i = first; i < history.size() && history[i].seconds <= to; ++i) {
        if (!history[i].wasAsked(column)) continue;
        if (previous >= 0) intervals.push_back(history[i].seconds - previous);
        previous = history[i].seconds;
    }
    if (intervals.empty()) return 0;
    auto middle = intervals.begin() + static_cast<std::ptrdiff_t>(intervals.size() / 2);
    std::nth_element(intervals.begin(), middle, intervals.end());
    return *middle;
}

// Keeps the first and last point and every point where the value changes
// (for steps, the change itself as a vertical edge).
Piece compressed(const Piece& polls, Shape shape) {
    Piece out;
    for (std::size_t i = 0; i < polls.size(); ++i) {
        const Point& p = polls[i];
        const bool last = i + 1 == polls.size();
        if (out.empty()) {
            out.push_back(p);
            continue;
        }
        const double held = out.back().value;
        if (shape == Shape::Steps) {
            if (p.value != held) {
                out.push_back({p.seconds, held});
                out.push_back(p);
            } else if (last) {
                out.push_back(p);
            }
            continue;
        }
        const bool startsChange = !last && polls[i + 1].value != p.value;
        if (p.value != held || startsChange || last) {
            // The end of a flat stretch, so the line stays flat up to it.
            if (p.value != held && polls[i - 1].seconds != out.back().seconds) out.push_back(polls[i - 1]);
            out.push_back(p);
        }
    }
    return out;
}

// The lowest and highest point of each of maxPoints / 2 stretches, in time order.
Piece thinned(const Piece& piece, std::size_t maxPoints) {
    if (piece.size() <= maxPoints || maxPoints < 4) return piece;
    const std::size_t buckets = maxPoints / 2;
    Piece out;
    for (std::size_t b = 0; b < buckets; ++b) {
        const std::size_t begin = b * piece.size() / buckets, end = (b + 1) * piece.size() / buckets;
        if (begin == end) continue;
        const auto [low, high] = std::minmax_element(piece.begin() + static_cast<std::ptrdiff_t>(begin),
                                                     piece.begin() + static_cast<std::ptrdiff_t>(end),
                                                     [](const Point& a, const Point& c) { return a.value < c.value; });
        if (low->seconds <= high->seconds) {
            out.push_back(*low);
            if (high != low) out.push_back(*high);
        } else {
            out.push_back(*high);
            out.push_back(*low);
        }
    }
    return out;
}

}  // namespace

std::size_t firstAtOrAfter(const ValueHistory& history, double seconds) {
    std::size_t low = 0, high = history.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (history[middle].seconds < seconds)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

std::vector<Piece> piecesOf(const ValueHistory& history, int column, double from, double to, Shape shape,
                            std::size_t maxPoints) {
    const std::size_t first = firstAtOrAfter(history, from);
    const double gapAfter = std::max(kShortestGap, 2.5 * usualInterval(history, column, first, to));
    std::vector<Piece> pieces;
    Piece polls;
    const auto endPiece = [&] {
        if (!polls.empty()) pieces.push_back(thinned(compressed(polls, shape), shape == Shape::Line ? maxPoints : ~0u));
        polls.clear();
    };
    for (std::size_t i = first; i < history.size() && history[i].seconds <= to; ++i) {
        const Sample& sample = history[i];
        if (!sample.wasAsked(column)) continue;
        const auto value = sample.value(column);
        if (!value || (!polls.empty() && sample.seconds - polls.back().seconds > gapAfter)) endPiece();
        if (value) polls.push_back({sample.seconds, *value});
    }
    endPiece();
    return pieces;
}

}  // namespace zrk::history
