// The sector diagram's model: arcs and where they lie, gaps, overlaps, the
// unusual pairs, colour names and the period of one revolution.
#include "tables/sector_diagram.h"

#include <gtest/gtest.h>

#include <bitset>
#include <random>

#include "platform/number_format.h"
#include "started_program.h"
#include "tables/sector_diagram_svg.h"

namespace zrk::test {
namespace {

using tables::Arc;
using tables::Finding;
using tables::FindingKind;

constexpr std::int32_t kRed = 255;
constexpr std::int32_t kGreen = 65280;
constexpr std::int32_t kWhite = 16777215;

tables::FlashTable emptyTable() {
    tables::FlashTable table;
    for (auto& row : table.TablaPautas) row.fill(tables::kEmptyAngle);
    return table;
}

void setPair(tables::FlashTable& table, int row, int pair, std::int32_t start, std::int32_t end) {
    table.pauta(row, 2 * pair - 1) = start;
    table.pauta(row, 2 * pair) = end;
}

tables::RowColours colours(std::int32_t first, std::int32_t second, std::int32_t rest = kWhite) {
    return {first, second, rest, rest, rest, rest, rest, rest};
}

std::vector<Finding> findingsOf(const tables::SectorDiagram& d, FindingKind kind) {
    std::vector<Finding> out;
    for (const Finding& f : d.findings)
        if (f.kind == kind) out.push_back(f);
    return out;
}

bool covers(const tables::Sector& s, int degree) {
    return (degree - s.start + 360) % 360 < tables::arcSpan({s.start, s.end});
}

TEST(SectorDiagram, AngleZeroIsAtTheTopAndAnglesRunClockwise) {
    const auto& g = tables::kGeometry;
    const auto top = tables::pointAt(0, 100);
    const auto right = tables::pointAt(90, 100);
    const auto bottom = tables::pointAt(180, 100);
    EXPECT_NEAR(top.x, g.centreX, 1e-9);
    EXPECT_NEAR(top.y, g.centreY - 100, 1e-9);
    EXPECT_NEAR(right.x, g.centreX + 100, 1e-9);
    EXPECT_NEAR(bottom.y, g.centreY + 100, 1e-9);
}

TEST(SectorDiagram, APairThroughZeroIsOneArcAcrossTheTop) {
    auto table = emptyTable();
    setPair(table, 3, 2, 350, 10);
    setPair(table, 3, 1, 100, 110);
    const auto d = tables::sectorDiagram(table, colours(kRed, kRed, kRed), std::nullopt);
    EXPECT_EQ(tables::arcSpan({350, 10}), 20);
    const double r = tables::kGeometry.ringMiddle(3);
    const struct {
        double angle;
        double radius;
        std::optional<int> pair;
    } cases[] = {{355, r, 2},
                 {0, r, 2},
                 {9.5, r, 2},
                 {10.5, r, std::nullopt},
                 {345, r, std::nullopt},
                 {105, r, 1},
                 {0, tables::kGeometry.ringMiddle(2), std::nullopt},
                 {0, tables::kGeometry.ringMiddle(4), std::nullopt}};
    for (const auto& c : cases) {
        const auto p = tables::pointAt(c.angle, c.radius);
        const auto hit = tables::sectorAt(d, p.x, p.y);
        EXPECT_EQ(hit ? std::optional<int>(hit->pair) : std::nullopt, c.pair) << c.angle << " at " << c.radius;
        if (hit) {
            EXPECT_EQ(hit->row, 3);
        }
    }
    ASSERT_EQ(findingsOf(d, FindingKind::ThroughZero).size(), 1u);
    EXPECT_EQ(findingsOf(d, FindingKind::ThroughZero)[0].arc, (Arc{350, 10}));
}

// Of any table, each degree is either lit by a sector or inside exactly one
// gap arc; and the point in the middle of a sector hits a sector of its row
// that covers that angle.
TEST(SectorDiagram, GapsAndSectorsShareTheCircleOutAndHitTestingFindsTheSectors) {
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> angle(0, 359), count(0, 4), row(1, 8);
    for (int round = 0; round < 300; ++round) {
        auto table = emptyTable();
        for (int n = count(random); n > 0; --n) setPair(table, row(random), 1 + n, angle(random), angle(random));
        const auto d = tables::sectorDiagram(table, colours(kRed, kGreen), std::nullopt);
        std::bitset<360> lit, gap;
        for (const auto& s : d.sectors)
            for (int deg = 0; deg < 360; ++deg)
                if (covers(s, deg)) lit.set(static_cast<std::size_t>(deg));
        for (const Finding& f : findingsOf(d, FindingKind::Gap)) {
            const int span = f.arc.from == f.arc.to ? 360 : tables::arcSpan(f.arc);
            for (int i = 0; i < span; ++i) {
                const auto deg = static_cast<std::size_t>((f.arc.from + i) % 360);
                EXPECT_FALSE(gap.test(deg)) << "two gaps over " << deg;
                gap.set(deg);
            }
        }
        EXPECT_EQ(lit & gap, std::bitset<360>()) << "round " << round;
        EXPECT_TRUE((lit | gap).all()) << "round " << round;
        for (const auto& s : d.sectors) {
            const int span = tables::arcSpan({s.start, s.end});
            if (span == 0) continue;
            const double middle = s.start + span / 2.0 - 0.25;  // inside a degree, never on its edge
            const auto p = tables::pointAt(middle, tables::kGeometry.ringMiddle(s.row));
            const auto hit = tables::sectorAt(d, p.x, p.y);
            ASSERT_TRUE(hit.has_value()) << "round " << round;
            EXPECT_EQ(hit->row, s.row);
            EXPECT_TRUE(covers(*hit, static_cast<int>(middle) % 360));
        }
    }
}

TEST(SectorDiagram, GapsAreTheArcsNoRowLights) {
    auto table = emptyTable();
    setPair(table, 1, 1, 0, 100);
    setPair(table, 2, 1, 120, 300);
    setPair(table, 5, 1, 290, 350);
    auto d = tables::sectorDiagram(table, colours(kRed, kRed, kRed), std::nullopt);
    const auto gaps = findingsOf(d, FindingKind::Gap);
    ASSERT_EQ(gaps.size(), 2u);
    EXPECT_EQ(gaps[0].arc, (Arc{100, 120}));
    EXPECT_EQ(gaps[1].arc, (Arc{350, 0}));

    d = tables::sectorDiagram(emptyTable(), colours(kRed, kRed), std::nullopt);
    ASSERT_EQ(findingsOf(d, FindingKind::Gap).size(), 1u);
    EXPECT_EQ(findingsOf(d, FindingKind::Gap)[0].arc, (Arc{0, 0}));  // the whole circle dark
}

TEST(SectorDiagram, TheMarksOfOverlapsAndGapsNameTheirFinding) {
    auto table = emptyTable();
    setPair(table, 1, 1, 0, 120);
    setPair(table, 2, 1, 90, 200);
    const auto d = tables::sectorDiagram(table, colours(kRed, kGreen), std::nullopt);
    const auto& g = tables::kGeometry;
    const struct {
        double angle;
        double radius;
        std::optional<FindingKind> kind;
    } cases[] = {{100, g.overlapRadius, FindingKind::Overlap}, {100, g.gapRadius, std::nullopt},
                 {130, g.overlapRadius, std::nullopt},         {250, g.gapRadius, FindingKind::Gap},
                 {359.5, g.gapRadius + 3, FindingKind::Gap},   {250, g.overlapRadius, std::nullopt},
                 {250, g.ringMiddle(8), std::nullopt}};
    for (const auto& c : cases) {
        const auto p = tables::pointAt(c.angle, c.radius);
        const auto mark = tables::markAt(d, p.x, p.y);
        EXPECT_EQ(mark ? std::optional(mark->kind) : std::nullopt, c.kind) << c.angle << " at " << c.radius;
    }
    // A dark table's one gap is the whole circle.
    const auto dark = tables::sectorDiagram(emptyTable(), colours(kRed, kRed), std::nullopt);
    const auto p = tables::pointAt(123, g.gapRadius);
    EXPECT_TRUE(tables::markAt(dark, p.x, p.y).has_value());
}

TEST(SectorDiagram, OverlapsOfDifferentColoursAreMarkedOnceSameColoursNot) {
    auto table = emptyTable();
    setPair(table, 1, 1, 0, 120);
    setPair(table, 2, 1, 90, 180);
    setPair(table, 2, 2, 350, 5);
    auto d = tables::sectorDiagram(table, colours(kRed, kGreen), std::nullopt);
    const auto overlaps = findingsOf(d, FindingKind::Overlap);
    ASSERT_EQ(overlaps.size(), 2u);
    EXPECT_EQ(
        overlaps[0],
        (Finding{.kind = FindingKind::Overlap, .row = 1, .pair = 1, .arc = {90, 120}, .otherRow = 2, .otherPair = 1}));
    EXPECT_EQ(overlaps[1].arc, (Arc{0, 5}));
    EXPECT_EQ(overlaps[1].otherPair, 2);

    d = tables::sectorDiagram(table, colours(kRed, kRed), std::nullopt);
    EXPECT_TRUE(findingsOf(d, FindingKind::Overlap).empty());
}

TEST(SectorDiagram, UnusualPairsAreListedInRowAndPairOrder) {
    auto table = emptyTable();
    setPair(table, 1, 1, 40, 40);                   // covers nothing
    setPair(table, 1, 2, 50, tables::kEmptyAngle);  // one entry
    setPair(table, 2, 1, 10, 400);                  // 400 is no angle
    setPair(table, 3, 2, 200, 100);                 // after a gap, through 0
    const auto d = tables::sectorDiagram(table, colours(kRed, kRed, kRed), std::nullopt);
    std::vector<std::tuple<FindingKind, int, int>> listed;
    for (const Finding& f : d.findings)
        if (f.kind != FindingKind::Gap) listed.emplace_back(f.kind, f.row, f.pair);
    const std::vector<std::tuple<FindingKind, int, int>> expected = {{FindingKind::CoversNothing, 1, 1},
                                                                     {FindingKind::OneEntry, 1, 2},
                                                                     {FindingKind::NotAnAngle, 2, 1},
                                                                     {FindingKind::AfterGap, 3, 2},
                                                                     {FindingKind::ThroughZero, 3, 2}};
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(findingsOf(d, FindingKind::OneEntry)[0].entry, 50);
    EXPECT_EQ(findingsOf(d, FindingKind::NotAnAngle)[0].entry, 400);
    // A pair covering nothing is no sector to point at.
    const auto p = tables::pointAt(40, tables::kGeometry.ringMiddle(1));
    EXPECT_FALSE(tables::sectorAt(d, p.x, p.y).has_value());
}

TEST(SectorDiagram, SignalColoursByNameWhenNearEnough) {
    using tables::SignalColour;
    const struct {
        std::int32_t colour;
        std::optional<SignalColour> name;
    } cases[] = {
        {16777215, SignalColour::White},
        {255, SignalColour::Red},
        {65280, SignalColour::Green},
        {65535, SignalColour::Yellow},
        {16711680, SignalColour::Blue},
        {0xE0E0E0, SignalColour::White},
        {0x3030D0, SignalColour::Red},
        {0xCFCFCF, SignalColour::White},
        {0xCECECE, std::nullopt},
        {0x8080FF, std::nullopt},
        {0, std::nullopt},
        {0x00A5FF, std::nullopt},
        {-1, std::nullopt},
        {0x1000000, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(tables::signalColourOf(c.colour), c.name) << c.colour;
    EXPECT_EQ(tables::hexColour(255), "#ff0000");
    EXPECT_EQ(tables::hexColour(0x123456), "#563412");
}

TEST(SectorDiagram, PeriodOfOneRevolutionFromTheUserSpeed) {
    const struct {
        const char* speed;
        std::optional<double> seconds;
    } cases[] = {{"10", 6.0},        {"12,5", 4.8},          {"0,5", 120.0},      {"0", std::nullopt},
                 {"", std::nullopt}, {"fast", std::nullopt}, {"-3", std::nullopt}};
    StartedProgram started;
    auto& frm = started.frm();
    const platform::NumberFormat numbers{",", "."};
    for (const auto& c : cases) {
        frm.TVelocidadUsuario1.setText(c.speed);
        const auto d = tables::sectorDiagramOfForm(frm, started.program->state.flash, numbers);
        EXPECT_EQ(d.periodSeconds.has_value(), c.seconds.has_value()) << c.speed;
        if (d.periodSeconds && c.seconds) {
            EXPECT_NEAR(*d.periodSeconds, *c.seconds, 1e-9) << c.speed;
        }
    }
    frm.TVelocidadUsuario1.setText("12,5");
    const auto d = tables::sectorDiagramOfForm(frm, started.program->state.flash, numbers);
    EXPECT_EQ(tables::periodText(d, started.program->state.texts, numbers),
              "One revolution: 4,80 s (User Speed 1 at 12,5 RPM)");
}

TEST(SectorDiagram, TheColoursAreTheLabelsAsTheOperatorSeesThem) {
    StartedProgram started;
    auto& frm = started.frm();
    auto& table = started.program->state.flash;
    table = emptyTable();
    setPair(table, 1, 1, 0, 90);
    setPair(table, 2, 1, 45, 135);
    frm.LColor(1).setCaption("255");
    frm.LColor(2).setCaption("255");
    EXPECT_TRUE(findingsOf(tables::sectorDiagramOfForm(frm, table, {}), FindingKind::Overlap).empty());
    frm.LColor(2).setCaption("65280");
    EXPECT_EQ(findingsOf(tables::sectorDiagramOfForm(frm, table, {}), FindingKind::Overlap).size(), 1u);
}

TEST(SectorDiagramSvg, SameDiagramSameTextAndTextsAreEscaped) {
    auto table = emptyTable();
    setPair(table, 1, 1, 0, 120);
    setPair(table, 2, 1, 90, 200);
    const auto d = tables::sectorDiagram(table, colours(kRed, kGreen), 10.0);
    const texts::TextTable french(texts::Language::French);
    const std::string svg = tables::sectorDiagramSvg(d, french, {});
    EXPECT_EQ(svg, tables::sectorDiagramSvg(tables::sectorDiagram(table, colours(kRed, kGreen), 10.0), french, {}));
    EXPECT_NE(svg.find("l'anneau intérieur"), std::string::npos);
    EXPECT_EQ(svg.find("&&"), std::string::npos);
    EXPECT_NE(svg.find("data-row=\"1\" data-pair=\"1\" data-start=\"0\" data-end=\"120\" data-colour=\"#ff0000\""),
              std::string::npos);
    EXPECT_NE(svg.find("data-finding=\"overlap\""), std::string::npos);
    EXPECT_NE(svg.find("data-finding=\"gap\""), std::string::npos);
    EXPECT_NE(svg.find("data-seconds=\"6\""), std::string::npos);
    const std::string withoutList = tables::sectorDiagramSvg(d, french, {}, {.textBelow = false});
    EXPECT_EQ(withoutList.find("data-part=\"findings\""), std::string::npos);
    EXPECT_NE(svg.find("data-part=\"findings\""), std::string::npos);
}

}  // namespace
}  // namespace zrk::test
