#include "tables/sector_diagram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "form/frm_main.h"
#include "params/numbers.h"

namespace zrk::tables {
namespace {

constexpr int kDegrees = kLastAngle + 1;
constexpr int kPairs = kPatternColumns / 2;

bool isAngle(std::int32_t entry) { return entry >= 0 && entry <= kLastAngle; }

std::int32_t channel(std::int32_t colour, int shift) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(colour) >> shift) & 0xFFu);
}

// Each overlap once, from the sector that comes first in row and pair order.
void addOverlaps(SectorDiagram& diagram, const FlashTable& table) {
    for (const SectorMark& mark : sectorMarks(table, diagram.colours))
        for (const SectorOverlap& overlap : mark.overlaps) {
            const Sector& a = mark.sector;
            const Sector& b = overlap.other;
            if (std::pair(b.row, b.pair) < std::pair(a.row, a.pair)) continue;
            for (const Arc& arc : overlap.arcs)
                diagram.findings.push_back({.kind = FindingKind::Overlap,
                                            .row = a.row,
                                            .pair = a.pair,
                                            .arc = arc,
                                            .otherRow = b.row,
                                            .otherPair = b.pair});
        }
}

void addRowFindings(SectorDiagram& diagram, const FlashTable& table) {
    const auto afterGap = anglesAfterAGap(table);
    for (int row = 1; row <= kPatternRows; ++row)
        for (int pair = 1; pair <= kPairs; ++pair) {
            const std::int32_t start = table.pauta(row, 2 * pair - 1);
            const std::int32_t end = table.pauta(row, 2 * pair);
            const Arc own{static_cast<int>(start), static_cast<int>(end)};
            const auto add = [&](FindingKind kind, std::int32_t entry = 0) {
                diagram.findings.push_back({.kind = kind, .row = row, .pair = pair, .arc = own, .entry = entry});
            };
            for (std::int32_t entry : {start, end})
                if (!isAngle(entry) && entry != kEmptyAngle) add(FindingKind::NotAnAngle, entry);
            if (isAngle(start) != isAngle(end)) {
                if (start == kEmptyAngle || end == kEmptyAngle)
                    add(FindingKind::OneEntry, isAngle(start) ? start : end);
                continue;
            }
            if (!isAngle(start)) continue;
            const bool late = std::any_of(afterGap.begin(), afterGap.end(), [&](const auto& cell) {
                return cell.first == row && (cell.second + 1) / 2 == pair;
            });
            if (late) add(FindingKind::AfterGap);
            if (start == end)
                add(FindingKind::CoversNothing);
            else if (start > end)
                add(FindingKind::ThroughZero);
        }
}

}  // namespace

SectorDiagram sectorDiagram(const FlashTable& table, const RowColours& colours, std::optional<double> rpm) {
    SectorDiagram diagram;
    diagram.colours = colours;
    for (int row = 1; row <= kPatternRows; ++row)
        for (int pair = 1; pair <= kPairs; ++pair) {
            const std::int32_t start = table.pauta(row, 2 * pair - 1);
            const std::int32_t end = table.pauta(row, 2 * pair);
            if (isAngle(start) && isAngle(end)) diagram.sectors.push_back({row, pair, start, end});
        }
    addOverlaps(diagram, table);
    for (const Arc& gap : unlitArcs(table)) diagram.findings.push_back({.kind = FindingKind::Gap, .arc = gap});
    addRowFindings(diagram, table);
    if (rpm && std::isfinite(*rpm) && *rpm > 0) {
        diagram.rpm = rpm;
        diagram.periodSeconds = 60.0 / *rpm;
    }
    return diagram;
}

SectorDiagram sectorDiagramOfForm(const form::FrmMain& frm, const FlashTable& table,
                                  const platform::NumberFormat& numbers) {
    std::optional<double> rpm;
    const std::string& speed = frm.TVelocidadUsuario1.Text();
    // A speed the field cannot convert is as good as none: no period.
    if (params::isNumeric(speed, numbers))
        rpm = static_cast<double>(params::strictNumber(speed, numbers).scaled) / 10000.0;
    return sectorDiagram(table, shownRowColours(frm, table), rpm);
}

int arcSpan(const Arc& arc) { return ((arc.to - arc.from) % kDegrees + kDegrees) % kDegrees; }

std::optional<SignalColour> signalColourOf(std::int32_t colour) {
    struct Named {
        SignalColour name;
        int red, green, blue;
    };
    static constexpr Named kNamed[] = {{SignalColour::White, 255, 255, 255},
                                       {SignalColour::Red, 255, 0, 0},
                                       {SignalColour::Green, 0, 255, 0},
                                       {SignalColour::Yellow, 255, 255, 0},
                                       {SignalColour::Blue, 0, 0, 255}};
    if (colour < 0 || colour > 0xFFFFFF) return std::nullopt;
    const auto near = [](std::int32_t value, int target) { return std::abs(value - target) <= kNearColour; };
    for (const Named& n : kNamed)
        if (near(channel(colour, 0), n.red) && near(channel(colour, 8), n.green) && near(channel(colour, 16), n.blue))
            return n.name;
    return std::nullopt;
}

std::string hexColour(std::int32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(channel(colour, 0)),
                  static_cast<unsigned>(channel(colour, 8)), static_cast<unsigned>(channel(colour, 16)));
    return text;
}

Point pointAt(double angle, double radius) {
    const double radians = angle * std::numbers::pi / 180.0;
    return {kGeometry.centreX + radius * std::sin(radians), kGeometry.centreY - radius * std::cos(radians)};
}

namespace {

struct Polar {
    double radius = 0;
    double angle = 0;  // 0 at the top, clockwise, from 0 up to 360
};

Polar polarOf(double x, double y) {
    const double dx = x - kGeometry.centreX;
    const double dy = y - kGeometry.centreY;
    double angle = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
    if (angle < 0) angle += kDegrees;
    return {std::hypot(dx, dy), angle};
}

// Whether an arc holds an angle; an arc from an angle to itself is the
// whole circle when `wholeWhenEmpty` (a dark table's one gap).
bool holds(const Arc& arc, double angle, bool wholeWhenEmpty) {
    const int span = arcSpan(arc);
    if (span == 0) return wholeWhenEmpty;
    return std::fmod(angle - arc.from + kDegrees, kDegrees) < span;
}

}  // namespace

std::optional<Sector> sectorAt(const SectorDiagram& diagram, double x, double y) {
    const Polar p = polarOf(x, y);
    const double ring = (p.radius - kGeometry.innerRadius) / kGeometry.ringWidth;
    if (ring < 0 || ring >= kPatternRows) return std::nullopt;
    const int row = static_cast<int>(ring) + 1;
    for (const Sector& s : diagram.sectors)
        if (s.row == row && holds({s.start, s.end}, p.angle, false)) return s;
    return std::nullopt;
}

std::optional<Finding> markAt(const SectorDiagram& diagram, double x, double y) {
    // Half the distance between the two marks either side of each.
    const double reach = (kGeometry.gapRadius - kGeometry.overlapRadius) / 2;
    const Polar p = polarOf(x, y);
    for (const Finding& f : diagram.findings) {
        const bool near = (f.kind == FindingKind::Overlap && std::abs(p.radius - kGeometry.overlapRadius) < reach) ||
                          (f.kind == FindingKind::Gap && std::abs(p.radius - kGeometry.gapRadius) < reach);
        if (near && holds(f.arc, p.angle, f.kind == FindingKind::Gap)) return f;
    }
    return std::nullopt;
}

}  // namespace zrk::tables
