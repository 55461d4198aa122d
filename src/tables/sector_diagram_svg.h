#pragma once

#include <string>

#include "tables/sector_diagram.h"

namespace zrk::texts {
class TextTable;
}

namespace zrk::tables {

// The words of the diagram, in the active set of texts.
std::string colourName(std::int32_t colour, const texts::TextTable& texts);   // "red (255)", "12345"
std::string sectorText(const Sector& sector, const texts::TextTable& texts);  // "Row 1, pair 2: 350°–10°"
std::string findingText(const Finding& finding, const texts::TextTable& texts);
// "One revolution: 6.00 s (User Speed 1 at 10.0000 RPM)", or that it is unknown.
std::string periodText(const SectorDiagram& diagram, const texts::TextTable& texts,
                       const platform::NumberFormat& numbers);

struct SvgOptions {
    // The period and the findings under the circle. The window shows them in
    // a label and a list of their own instead.
    bool textBelow = true;
};

// The diagram as a standalone SVG document (Tiny 1.2 features only, so that
// Qt draws it exactly as a browser does): the rings with one path per sector
// carrying data-row, data-pair, data-start, data-end and data-colour, the
// gap and overlap marks (data-finding), the legend, the note on which way the
// angles run, the period and the findings. The same diagram gives the same
// text byte for byte.
std::string sectorDiagramSvg(const SectorDiagram& diagram, const texts::TextTable& texts,
                             const platform::NumberFormat& numbers, SvgOptions options = {});

// The picture's size in SVG user units.
inline constexpr double kSvgWidth = 940;
double svgHeight(const SectorDiagram& diagram, SvgOptions options = {});

}  // namespace zrk::tables
