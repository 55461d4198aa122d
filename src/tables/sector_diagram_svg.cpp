#include "tables/sector_diagram_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "params/numbers.h"
#include "platform/xml_text.h"
#include "texts/text_ids.h"
#include "texts/texts.h"

namespace zrk::tables {
namespace {

namespace id = texts::id;

// Places of the picture's parts, in user units.
constexpr double kMargin = 16;
constexpr double kLegendX = 590;
constexpr double kLegendTop = 100;
constexpr double kLegendLine = 22;
constexpr double kPeriodY = 640;
constexpr double kFindingsTop = 666;
constexpr double kFindingLine = 18;
constexpr double kTickInner = 245;
constexpr double kTickOuter = 253;
constexpr double kLabelRadius = 250;
constexpr const char* kMarkRed = "#d00000";
constexpr const char* kEdge = "#404040";

// Locale-free, so a French desktop writes the same file as any other.
std::string num(double value) {
    char text[32];
    const auto result =
        std::to_chars(text, text + sizeof text, std::round(value * 100) / 100, std::chars_format::fixed, 2);
    std::string out(text, result.ptr);
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

std::string degrees(int angle) { return std::to_string(angle) + "\u00b0"; }
std::string arcText(const Arc& arc) { return degrees(arc.from) + "\u2013" + degrees(arc.to); }

// An arc along `radius` from `from` clockwise through `span` degrees.
std::string arcPath(double from, double span, double radius) {
    const Point a = pointAt(from, radius);
    const Point b = pointAt(from + span, radius);
    return "M" + num(a.x) + " " + num(a.y) + " A" + num(radius) + " " + num(radius) + " 0 " + (span > 180 ? "1" : "0") +
           " 1 " + num(b.x) + " " + num(b.y);
}

// The outline of the band between two radii over an arc.
std::string bandPath(double from, double span, double inner, double outer) {
    const Point b = pointAt(from + span, inner);
    const Point a = pointAt(from, inner);
    const std::string large = span > 180 ? "1" : "0";
    return arcPath(from, span, outer) + " L" + num(b.x) + " " + num(b.y) + " A" + num(inner) + " " + num(inner) +
           " 0 " + large + " 0 " + num(a.x) + " " + num(a.y) + " Z";
}

std::string text(double x, double y, const std::string& content, const std::string& extra = {}) {
    return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\"" + extra + ">" + platform::escapedXml(content) +
           "</text>\n";
}

std::string line(Point a, Point b, const std::string& style) {
    return "<line x1=\"" + num(a.x) + "\" y1=\"" + num(a.y) + "\" x2=\"" + num(b.x) + "\" y2=\"" + num(b.y) + "\" " +
           style + "/>\n";
}

std::string trimmedNumber(double value, int decimals, const std::string& separator) {
    std::int64_t scaled = std::llround(value * std::pow(10.0, decimals));
    while (decimals > 0 && scaled % 10 == 0) {
        scaled /= 10;
        --decimals;
    }
    return params::formatScaled(scaled, decimals, separator);
}

void writeScale(std::string& svg) {
    const auto& g = kGeometry;
    svg += "<g data-part=\"scale\" stroke=\"#606060\" stroke-width=\"1\">\n";
    // The quarters carry their angle instead of a tick.
    for (int angle = 30; angle < 360; angle += 30)
        if (angle % 90 != 0) svg += line(pointAt(angle, kTickInner), pointAt(angle, kTickOuter), "");
    svg += "</g>\n<g data-part=\"angles\" font-size=\"13\" fill=\"#303030\">\n";
    const struct {
        int angle;
        double dy;
        const char* anchor;
    } labels[] = {{0, 0, "middle"}, {90, 5, "start"}, {180, 10, "middle"}, {270, 5, "end"}};
    for (const auto& label : labels) {
        const Point p = pointAt(label.angle, kLabelRadius);
        svg += text(p.x, p.y + label.dy, degrees(label.angle), std::string(" text-anchor=\"") + label.anchor + "\"");
    }
    svg += "</g>\n<g data-part=\"rings\" fill=\"none\" stroke=\"#eeeeee\" stroke-width=\"" + num(g.ringWidth) + "\">\n";
    for (int row = 1; row <= kPatternRows; ++row)
        svg += "<circle cx=\"" + num(g.centreX) + "\" cy=\"" + num(g.centreY) + "\" r=\"" + num(g.ringMiddle(row)) +
               "\"/>\n";
    svg += "</g>\n";
}

void writeSectors(std::string& svg, const SectorDiagram& diagram, const texts::TextTable& texts) {
    const auto& g = kGeometry;
    svg += "<g data-part=\"sectors\" fill=\"none\">\n";
    for (const Sector& s : diagram.sectors) {
        const int span = arcSpan({s.start, s.end});
        if (span == 0) continue;  // covers nothing: marked with the findings
        const std::int32_t colour = diagram.colours[static_cast<std::size_t>(s.row - 1)];
        const std::string path = arcPath(s.start, span, g.ringMiddle(s.row));
        // A dark edge under the colour, so a white sector shows on white.
        svg += "<path d=\"" + path + "\" stroke=\"" + kEdge + "\" stroke-width=\"" + num(g.ringWidth) + "\"/>\n";
        svg += "<path d=\"" + path + "\" stroke=\"" + hexColour(colour) + "\" stroke-width=\"" + num(g.ringWidth - 2) +
               "\" data-row=\"" + std::to_string(s.row) + "\" data-pair=\"" + std::to_string(s.pair) +
               "\" data-start=\"" + std::to_string(s.start) + "\" data-end=\"" + std::to_string(s.end) +
               "\" data-colour=\"" + hexColour(colour) + "\"><title>" + platform::escapedXml(sectorText(s, texts)) +
               "</title></path>\n";
    }
    svg += "</g>\n";
}

std::string findingAttributes(const std::string& kind, const Finding& f) {
    std::string out = " data-finding=\"" + kind + "\"";
    if (f.row != 0) out += " data-row=\"" + std::to_string(f.row) + "\" data-pair=\"" + std::to_string(f.pair) + "\"";
    if (f.otherRow != 0)
        out += " data-other-row=\"" + std::to_string(f.otherRow) + "\" data-other-pair=\"" +
               std::to_string(f.otherPair) + "\"";
    return out + " data-start=\"" + std::to_string(f.arc.from) + "\" data-end=\"" + std::to_string(f.arc.to) + "\"";
}

void writeMarks(std::string& svg, const SectorDiagram& diagram, const texts::TextTable& texts) {
    const auto& g = kGeometry;
    svg += "<g data-part=\"marks\" fill=\"none\">\n";
    for (const Finding& f : diagram.findings) {
        const std::string title = "<title>" + platform::escapedXml(findingText(f, texts)) + "</title>";
        const int span = arcSpan(f.arc);
        switch (f.kind) {
            case FindingKind::Gap: {
                const std::string style = " stroke=\"#000000\" stroke-width=\"3\" stroke-dasharray=\"6,4\"";
                if (span == 0) {
                    svg += "<circle cx=\"" + num(g.centreX) + "\" cy=\"" + num(g.centreY) + "\" r=\"" +
                           num(g.gapRadius) + "\"" + style + findingAttributes("gap", f) + ">" + title + "</circle>\n";
                    break;
                }
                svg += "<path d=\"" + arcPath(f.arc.from, span, g.gapRadius) + "\"" + style +
                       findingAttributes("gap", f) + ">" + title + "</path>\n";
                // Its edges across the rings, where no row is lit.
                for (int angle : {f.arc.from, f.arc.to})
                    svg += line(pointAt(angle, g.innerRadius), pointAt(angle, g.gapRadius),
                                "stroke=\"#000000\" stroke-width=\"1\" stroke-dasharray=\"3,3\"");
                break;
            }
            case FindingKind::Overlap: {
                const int inner = std::min(f.row, f.otherRow);
                const int outer = std::max(f.row, f.otherRow);
                svg += "<path d=\"" + arcPath(f.arc.from, span, g.overlapRadius) + "\" stroke=\"" + kMarkRed +
                       "\" stroke-width=\"6\"" + findingAttributes("overlap", f) + ">" + title + "</path>\n";
                svg += "<path d=\"" + bandPath(f.arc.from, span, g.ringInner(inner), g.ringInner(outer + 1)) +
                       "\" stroke=\"" + kMarkRed + "\" stroke-width=\"2\"/>\n";
                break;
            }
            case FindingKind::CoversNothing:
                svg += "<line x1=\"" + num(pointAt(f.arc.from, g.ringInner(f.row)).x) + "\" y1=\"" +
                       num(pointAt(f.arc.from, g.ringInner(f.row)).y) + "\" x2=\"" +
                       num(pointAt(f.arc.from, g.ringInner(f.row + 1)).x) + "\" y2=\"" +
                       num(pointAt(f.arc.from, g.ringInner(f.row + 1)).y) + "\" stroke=\"" + kMarkRed +
                       "\" stroke-width=\"3\"" + findingAttributes("covers-nothing", f) + ">" + title + "</line>\n";
                break;
            case FindingKind::OneEntry: {
                const Point p = pointAt(f.entry, g.ringMiddle(f.row));
                svg += "<circle cx=\"" + num(p.x) + "\" cy=\"" + num(p.y) + "\" r=\"5\" stroke=\"" + kMarkRed +
                       "\" stroke-width=\"2\"" + findingAttributes("one-entry", f) + ">" + title + "</circle>\n";
                break;
            }
            default:
                break;  // listed only: the sector itself is drawn as the unit runs it
        }
    }
    svg += "</g>\n";
}

void writeLegend(std::string& svg, const SectorDiagram& diagram, const texts::TextTable& texts) {
    std::vector<bool> used(kPatternRows + 1, false);
    for (const Sector& s : diagram.sectors) used[static_cast<std::size_t>(s.row)] = true;
    svg += "<g data-part=\"legend\" font-size=\"13\" fill=\"#000000\">\n";
    double y = kLegendTop;
    for (int row = 1; row <= kPatternRows; ++row, y += kLegendLine) {
        const std::int32_t colour = diagram.colours[static_cast<std::size_t>(row - 1)];
        const std::string label =
            used[static_cast<std::size_t>(row)]
                ? texts::fill(texts.CargarTexto(id::kSectorsRow), {std::to_string(row), colourName(colour, texts)})
                : texts::fill(texts.CargarTexto(id::kSectorsNoSector), {std::to_string(row)});
        svg += "<rect x=\"" + num(kLegendX) + "\" y=\"" + num(y - 12) + "\" width=\"14\" height=\"14\" fill=\"" +
               hexColour(colour) + "\" stroke=\"" + kEdge + "\" data-row=\"" + std::to_string(row) + "\"/>\n";
        svg += text(kLegendX + 22, y, label, used[static_cast<std::size_t>(row)] ? "" : " fill=\"#707070\"");
    }
    y += kLegendLine / 2;
    svg +=
        line({kLegendX, y - 5}, {kLegendX + 14, y - 5}, std::string("stroke=\"") + kMarkRed + "\" stroke-width=\"5\"");
    svg += text(kLegendX + 22, y, texts.CargarTexto(id::kSectorsLegendOverlap));
    y += kLegendLine;
    svg += line({kLegendX, y - 5}, {kLegendX + 14, y - 5},
                "stroke=\"#000000\" stroke-width=\"3\" stroke-dasharray=\"4,2\"");
    svg += text(kLegendX + 22, y, texts.CargarTexto(id::kSectorsLegendGap));
    svg += "</g>\n";
}

}  // namespace

std::string colourName(std::int32_t colour, const texts::TextTable& texts) {
    const auto signal = signalColourOf(colour);
    if (!signal) return std::to_string(colour);
    static constexpr int kIds[] = {id::kColourWhite, id::kColourRed, id::kColourGreen, id::kColourYellow,
                                   id::kColourBlue};
    return texts.CargarTexto(kIds[static_cast<int>(*signal)]) + " (" + std::to_string(colour) + ")";
}

std::string sectorText(const Sector& sector, const texts::TextTable& texts) {
    return texts::fill(texts.CargarTexto(id::kSectorsSector),
                       {std::to_string(sector.row), std::to_string(sector.pair), arcText({sector.start, sector.end})});
}

std::string findingText(const Finding& f, const texts::TextTable& texts) {
    const std::string row = std::to_string(f.row);
    const std::string pair = std::to_string(f.pair);
    switch (f.kind) {
        case FindingKind::Overlap:
            return texts::fill(texts.CargarTexto(id::kSectorsFindingOverlap),
                               {arcText(f.arc), row, pair, std::to_string(f.otherRow), std::to_string(f.otherPair)});
        case FindingKind::Gap:
            if (arcSpan(f.arc) == 0) return texts.CargarTexto(id::kSectorsFindingDark);
            return texts::fill(texts.CargarTexto(id::kSectorsFindingGap), {arcText(f.arc)});
        case FindingKind::CoversNothing:
            return texts::fill(texts.CargarTexto(id::kSectorsFindingCoversNothing), {row, pair, degrees(f.arc.from)});
        case FindingKind::OneEntry:
            return texts::fill(texts.CargarTexto(id::kSectorsFindingOneEntry), {row, pair, degrees(f.entry)});
        case FindingKind::NotAnAngle:
            return texts::fill(texts.CargarTexto(id::kSectorsFindingNotAnAngle), {row, pair, std::to_string(f.entry)});
        case FindingKind::AfterGap:
            return texts::fill(texts.CargarTexto(id::kSectorsFindingAfterGap), {row, pair});
        case FindingKind::ThroughZero:
            return texts::fill(texts.CargarTexto(id::kSectorsFindingThroughZero), {row, pair, arcText(f.arc)});
    }
    return {};
}

std::string periodText(const SectorDiagram& diagram, const texts::TextTable& texts,
                       const platform::NumberFormat& numbers) {
    const std::string speed = texts.CargarTexto(id::kUserSpeed1);
    if (!diagram.periodSeconds) return texts::fill(texts.CargarTexto(id::kSectorsNoPeriod), {speed});
    return texts::fill(texts.CargarTexto(id::kSectorsPeriod),
                       {params::formatScaled(std::llround(*diagram.periodSeconds * 100), 2, numbers.decimal), speed,
                        trimmedNumber(*diagram.rpm, 4, numbers.decimal)});
}

double svgHeight(const SectorDiagram& diagram, SvgOptions options) {
    if (!options.textBelow) return kPeriodY - 20;
    const auto lines = static_cast<double>(std::max<std::size_t>(diagram.findings.size(), 1));
    return kFindingsTop + kFindingLine * lines + 12;
}

std::string sectorDiagramSvg(const SectorDiagram& diagram, const texts::TextTable& texts,
                             const platform::NumberFormat& numbers, SvgOptions options) {
    const std::string width = num(kSvgWidth);
    const std::string height = num(svgHeight(diagram, options));
    const std::string title = texts.CargarTexto(id::kSectorsTitle);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" width=\"" + width +
           "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height + "\" font-family=\"sans-serif\">\n";
    svg += "<title>" + platform::escapedXml(title) + "</title>\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + width + "\" height=\"" + height + "\" fill=\"#ffffff\"/>\n";
    svg += text(kMargin, 26, title, " font-size=\"18\" font-weight=\"bold\"");
    svg += text(kMargin, 46, texts.CargarTexto(id::kSectorsNote), " font-size=\"13\"");
    svg += text(kMargin, 64, texts.CargarTexto(id::kSectorsRingOrder), " font-size=\"13\"");
    writeScale(svg);
    writeSectors(svg, diagram, texts);
    writeMarks(svg, diagram, texts);
    writeLegend(svg, diagram, texts);
    if (options.textBelow) {
        svg += text(kMargin, kPeriodY, periodText(diagram, texts, numbers),
                    std::string(" font-size=\"13\" data-part=\"period\"") +
                        (diagram.periodSeconds ? " data-seconds=\"" + num(*diagram.periodSeconds) + "\"" : ""));
        svg += "<g data-part=\"findings\" font-size=\"13\">\n";
        svg += text(kMargin, kFindingsTop - 4, texts.CargarTexto(id::kSectorsFindings), " font-weight=\"bold\"");
        double y = kFindingsTop + kFindingLine - 4;
        if (diagram.findings.empty()) svg += text(kMargin, y, texts.CargarTexto(id::kSectorsNoFindings));
        for (const Finding& f : diagram.findings) {
            svg += text(kMargin, y, findingText(f, texts));
            y += kFindingLine;
        }
        svg += "</g>\n";
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace zrk::tables
