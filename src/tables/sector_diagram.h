#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tables/flash_table.h"
#include "tables/sector_marks.h"

namespace zrk::platform {
struct NumberFormat;
}

namespace zrk::tables {

// What the sector diagram points out. None of it is refused: the unit gets
// the table as it is.
enum class FindingKind {
    Overlap,        // two rows of different colours light the same arc
    Gap,            // an arc no row lights
    CoversNothing,  // a pair from an angle to the same angle
    OneEntry,       // a pair with one angle and one empty entry
    NotAnAngle,     // an entry that is neither an angle nor empty (from a file)
    AfterGap,       // a pair with an empty entry before it in its row
    ThroughZero,    // a pair whose start lies after its end: it runs through 0
};

struct Finding {
    FindingKind kind = FindingKind::Gap;
    int row = 0;  // 0 for a gap
    int pair = 0;
    Arc arc;           // the overlap, the gap, or the pair's own angles
    int otherRow = 0;  // an overlap's second sector
    int otherPair = 0;
    std::int32_t entry = 0;  // the one entry, or the entry that is no angle
    bool operator==(const Finding&) const = default;
};

// The table as the diagram draws it: one ring per row (row 1 innermost), one
// arc per pair holding two angles (0 at the top, clockwise), and what the
// diagram points out, in the order it lists them: overlaps, gaps, then the
// rows' own findings in row and pair order.
struct SectorDiagram {
    RowColours colours{};
    std::vector<Sector> sectors;  // the pairs drawn, covering nothing included
    std::vector<Finding> findings;
    std::optional<double> periodSeconds;  // one revolution at the user speed
    std::optional<double> rpm;
};

// `rpm`: the unit's user speed in revolutions a minute, when known; zero or
// less shows no period.
SectorDiagram sectorDiagram(const FlashTable& table, const RowColours& colours, std::optional<double> rpm);

// The diagram of what the window shows: the grid's table, the colour labels
// and the user speed 1 field (in the user's regional number format).
SectorDiagram sectorDiagramOfForm(const form::FrmMain& frm, const FlashTable& table,
                                  const platform::NumberFormat& numbers);

// Degrees an arc sweeps clockwise: 0 when start equals end.
int arcSpan(const Arc& arc);

// The usual signal colours. A colour takes a name when each of its red,
// green and blue lies within kNearColour of that colour's (0 or 255), so a
// slightly dimmed white is still white; any other colour goes by its number.
enum class SignalColour { White, Red, Green, Yellow, Blue };
inline constexpr int kNearColour = 48;
std::optional<SignalColour> signalColourOf(std::int32_t colour);

// "#rrggbb" of a table colour (red in the low byte).
std::string hexColour(std::int32_t colour);

// Where the diagram lies in the picture (SVG user units; y grows downwards).
struct DiagramGeometry {
    double centreX = 300;
    double centreY = 350;
    double innerRadius = 60;  // row 1's inner edge
    double ringWidth = 20;
    double overlapRadius = 229;  // the red marks of overlaps, outside row 8
    double gapRadius = 239;      // the dashed marks of gaps
    double ringInner(int row) const { return innerRadius + (row - 1) * ringWidth; }
    double ringMiddle(int row) const { return ringInner(row) + ringWidth / 2; }
};
inline constexpr DiagramGeometry kGeometry{};

// The point at `angle` degrees (0 at the top, clockwise) and `radius`.
struct Point {
    double x = 0;
    double y = 0;
};
Point pointAt(double angle, double radius);

// The sector drawn at a point of the picture (SVG user units), if any.
std::optional<Sector> sectorAt(const SectorDiagram& diagram, double x, double y);
// The overlap or gap whose mark outside the rings lies at a point, if any.
std::optional<Finding> markAt(const SectorDiagram& diagram, double x, double y);

}  // namespace zrk::tables
