// zrkctl table draw: the sector diagram's SVG, read back as a browser would
// see it, from the unit, a table file and a parameter file; and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

#include "ctl_fixture.h"
#include "files/table_file.h"
#include "tables/sector_diagram.h"

namespace zrk::test {
namespace {

// One sector path of the picture: its attributes and where its arc begins
// and ends.
struct DrawnArc {
    int row = 0, pair = 0, start = 0, end = 0;
    std::string colour;
    double fromX = 0, fromY = 0, toX = 0, toY = 0;
};

std::vector<DrawnArc> arcsOf(const std::string& svg) {
    static const std::regex path(
        R"re(<path d="M([-\d.]+) ([-\d.]+) A[\d.]+ [\d.]+ 0 [01] 1 ([-\d.]+) ([-\d.]+)" stroke="(#[0-9a-f]{6})" [^>]*data-row="(\d)" data-pair="(\d+)" data-start="(\d+)" data-end="(\d+)" data-colour="(#[0-9a-f]{6})")re");
    std::vector<DrawnArc> arcs;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        EXPECT_EQ(m[5].str(), m[10].str()) << "stroke and data-colour agree";
        arcs.push_back({std::stoi(m[6]), std::stoi(m[7]), std::stoi(m[8]), std::stoi(m[9]), m[5], std::stod(m[1]),
                        std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    return arcs;
}

// The attributes of the marks of one kind ("gap", "overlap"), as start-end.
std::set<std::string> marksOf(const std::string& svg, const std::string& kind) {
    const std::regex mark("data-finding=\"" + kind + "\"[^>]*data-start=\"(\\d+)\" data-end=\"(\\d+)\"");
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), mark); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1].str() + "-" + (*it)[2].str());
    return out;
}

// Every pair of the table holding two different angles is one arc, in its
// row's colour, beginning and ending where its angles lie (0 at the top,
// clockwise); nothing else is.
void expectArcsMatch(const std::string& svg, const files::TableFile& table) {
    const auto arcs = arcsOf(svg);
    std::size_t expected = 0;
    for (std::size_t r = 0; r < 8; ++r)
        for (std::size_t p = 0; p < 16; ++p) {
            const int start = table.pattern[r][2 * p], end = table.pattern[r][2 * p + 1];
            if (start > 359 || end > 359 || start == end) continue;
            ++expected;
            const int row = static_cast<int>(r) + 1, pair = static_cast<int>(p) + 1;
            const auto it = std::find_if(arcs.begin(), arcs.end(),
                                         [&](const DrawnArc& a) { return a.row == row && a.pair == pair; });
            ASSERT_NE(it, arcs.end()) << "row " << row << " pair " << pair;
            EXPECT_EQ(it->start, start);
            EXPECT_EQ(it->end, end);
            EXPECT_EQ(it->colour, tables::hexColour(table.colors[r]));
            const auto& g = tables::kGeometry;
            const auto from = tables::pointAt(start, g.ringMiddle(row));
            const auto to = tables::pointAt(end, g.ringMiddle(row));
            EXPECT_NEAR(it->fromX, from.x, 0.01);
            EXPECT_NEAR(it->fromY, from.y, 0.01);
            EXPECT_NEAR(it->toX, to.x, 0.01);
            EXPECT_NEAR(it->toY, to.y, 0.01);
        }
    EXPECT_EQ(arcs.size(), expected);
}

struct DrawCtl : Ctl {
    std::string file(const std::string& name, const std::string& content) {
        started.machine.folder.write(name, content);
        return path(name);
    }
};

files::TableFile overlapAndGap() {
    files::TableFile table;
    for (auto& row : table.pattern) row.fill(tables::kEmptyAngle);
    table.colors = {255, 65280, 16777215, 0, 0, 0, 0, 0};
    table.pattern[0] = {0,   120, 350, 10,  511, 511, 511, 511, 511, 511, 511, 511, 511, 511, 511, 511,
                        511, 511, 511, 511, 511, 511, 511, 511, 511, 511, 511, 511, 511, 511, 511, 511};  // red
    table.pattern[1][0] = 90;  // green over red from 90 to 120
    table.pattern[1][1] = 200;
    table.pattern[2][0] = 240;  // white; nothing lights 200 to 240 or 300 to 350
    table.pattern[2][1] = 300;
    return table;
}

TEST(TableDrawCli, TheUnitsTableIsDrawnArcForPair) {
    DrawCtl ctl;
    ASSERT_EQ(ctl.run({"table", "read"}, true), cli::kOk) << ctl.err.str();
    const files::TableFile table = files::parseTableJson(ctl.out.str());
    ASSERT_EQ(ctl.run({"table", "draw", ctl.path("out.svg")}), cli::kOk) << ctl.err.str();
    const std::string svg = fileText(ctl.path("out.svg"));
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\""),
              std::string::npos);
    EXPECT_NE(svg.find("0 at the top, angles clockwise"), std::string::npos);
    expectArcsMatch(svg, table);
    EXPECT_FALSE(arcsOf(svg).empty());
}

TEST(TableDrawCli, ATableFilesOverlapAndGapsAreMarkedAndListed) {
    DrawCtl ctl;
    const auto table = overlapAndGap();
    const std::string json = ctl.file("t.json", files::tableJson(table));
    ASSERT_EQ(ctl.run({"table", "draw", ctl.path("t.svg"), json}), cli::kOk) << ctl.err.str();
    const std::string svg = fileText(ctl.path("t.svg"));
    expectArcsMatch(svg, table);
    EXPECT_EQ(marksOf(svg, "overlap"), (std::set<std::string>{"90-120"}));
    EXPECT_EQ(marksOf(svg, "gap"), (std::set<std::string>{"200-240", "300-350"}));
    EXPECT_NE(svg.find("Row 1: red (255)"), std::string::npos);
    EXPECT_NE(svg.find("Row 2: green (65280)"), std::string::npos);
    const std::string out = ctl.out.str();
    EXPECT_NE(out.find("Overlap at 90°–120°: row 1, pair 1 and row 2, pair 1 have different colours\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Gap at 200°–240°: no row is lit\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Row 1, pair 2: 350°–10° runs through 0\n"), std::string::npos) << out;
    EXPECT_TRUE(ctl.device().frameLog().empty()) << "a file's table needs no unit";
}

TEST(TableDrawCli, AParameterFilesTableAndSpeedAreDrawn) {
    DrawCtl ctl;
    ASSERT_EQ(ctl.run({"read", "-o", ctl.path("unit.zrk"), "--table"}), cli::kOk) << ctl.err.str();
    ASSERT_EQ(ctl.run({"table", "read"}, true), cli::kOk);
    const files::TableFile table = files::parseTableJson(ctl.out.str());
    DrawCtl fresh;
    std::filesystem::copy_file(ctl.path("unit.zrk"), fresh.path("unit.zrk"));
    ASSERT_EQ(fresh.run({"table", "draw", fresh.path("p.svg"), fresh.path("unit.zrk")}), cli::kOk) << fresh.err.str();
    const std::string svg = fileText(fresh.path("p.svg"));
    expectArcsMatch(svg, table);
    EXPECT_NE(svg.find("data-part=\"period\""), std::string::npos);
}

TEST(TableDrawCli, RefusalsAndTheirExitCodes) {
    DrawCtl ctl;
    const std::string json = ctl.file("t.json", files::tableJson(overlapAndGap()));
    const std::string broken = ctl.file("broken.json", "{\"colors\": [1, 2]}");
    const std::string notZrk = ctl.file("bad.zrk", "not a parameter file\r\n");
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {{"table", "draw", ctl.path("x.jpg"), json}, cli::kUsage, "must end in .svg or .png"},
        {{"table", "draw"}, cli::kUsage, "table draw: give FILE.svg"},
        {{"table", "draw", ctl.path("x.svg"), json, "more"}, cli::kUsage, "table draw: give FILE.svg"},
        {{"table", "draw", ctl.path("x.svg"), ctl.path("missing.json")}, cli::kPortError, "missing.json"},
        {{"table", "draw", ctl.path("x.svg"), broken}, cli::kPortError, "broken.json"},
        {{"table", "draw", ctl.path("x.svg"), notZrk}, cli::kPortError, "bad.zrk"},
        {{"table", "draw", ctl.path("no-folder/x.svg"), json}, cli::kPortError, "no-folder"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ctl.run(c.args), c.code) << c.args.back();
        EXPECT_NE(ctl.err.str().find(c.err), std::string::npos) << ctl.err.str();
        EXPECT_FALSE(std::filesystem::exists(ctl.path("x.svg")));
    }
}

}  // namespace
}  // namespace zrk::test
