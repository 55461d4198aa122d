#include "report/report_html.h"

#include "platform/xml_text.h"

namespace zrk::report {
namespace {

// Kept to what a rich-text engine takes too, so that the PDF looks the same.
constexpr const char* kStyle =
    "body { font-family: 'DejaVu Sans', sans-serif; font-size: 10pt; color: #000; }\n"
    "h1 { font-size: 16pt; margin: 0 0 8pt 0; }\n"
    "h2 { font-size: 12.5pt; margin: 14pt 0 4pt 0; }\n"
    "h3 { font-size: 10.5pt; margin: 8pt 0 3pt 0; }\n"
    "p { margin: 2pt 0; }\n"
    "table { border-collapse: collapse; margin: 2pt 0 6pt 0; }\n"
    "th, td { border: 1px solid #888; padding: 2pt 6pt; text-align: left; vertical-align: top; }\n"
    "th { background-color: #e4e4e4; }\n"
    "table.heading td { border: none; padding: 1pt 12pt 1pt 0; }\n"
    "p.foot { margin-top: 16pt; font-size: 8pt; color: #444; }\n";

void tableHtml(std::string& out, const Table& table, const char* kind) {
    out += "<table";
    if (kind != nullptr) out += std::string(" class=\"") + kind + "\"";
    // The rich-text engine ignores the style sheet's borders; these attributes it takes.
    out += kind == nullptr ? " width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n"
                           : " cellpadding=\"1\">\n";
    if (!table.head.empty()) {
        out += "<tr>";
        for (const auto& cell : table.head) out += "<th>" + platform::escapedXml(cell) + "</th>";
        out += "</tr>\n";
    }
    for (const auto& row : table.rows) {
        out += "<tr>";
        for (std::size_t i = 0; i < row.size(); ++i)
            out += (kind != nullptr && i == 0 ? "<td width=\"30%\"><b>" : "<td>") + platform::escapedXml(row[i]) +
                   (kind != nullptr && i == 0 ? "</b></td>" : "</td>");
        out += "</tr>\n";
    }
    out += "</table>\n";
}

// An SVG document without the XML declaration it starts with, to sit inside HTML.
std::string inlineSvg(const std::string& svg) {
    if (svg.rfind("<?xml", 0) == 0) {
        const auto start = svg.find('<', svg.find("?>"));
        if (start != std::string::npos) return svg.substr(start);
    }
    return svg;
}

}  // namespace

std::string reportHtml(const Document& document, HtmlFor target) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"" + document.language +
                      "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + platform::escapedXml(document.title) +
                      "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n";
    out += "<h1>" + platform::escapedXml(document.title) + "</h1>\n";
    tableHtml(out, document.heading, "heading");
    for (const auto& section : document.sections) {
        out += "<h2>" + platform::escapedXml(section.title) + "</h2>\n";
        for (const auto& block : section.blocks) {
            switch (block.kind) {
                case Block::Kind::Subheading:
                    out += "<h3>" + platform::escapedXml(block.text) + "</h3>\n";
                    break;
                case Block::Kind::Paragraph:
                    out += "<p>" + platform::escapedXml(block.text) + "</p>\n";
                    break;
                case Block::Kind::Table:
                    tableHtml(out, block.table, nullptr);
                    break;
                case Block::Kind::Picture:
                    if (target == HtmlFor::File)
                        out += "<div class=\"picture\">\n" + inlineSvg(block.svg) + "\n</div>\n";
                    else
                        out += "<p><img src=\"" + platform::escapedXml(block.text) + "\" width=\"420\"></p>\n";
                    break;
            }
        }
    }
    // The pages of a PDF carry the foot each.
    if (target == HtmlFor::File) out += "<p class=\"foot\">" + platform::escapedXml(document.foot) + "</p>\n";
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace zrk::report
