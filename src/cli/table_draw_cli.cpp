// zrkctl table draw: the sector diagram as SVG or PNG.
#include "cli/table_draw_cli.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/program.h"
#include "cli/json.h"
#include "files/atomic_write.h"
#include "files/parameter_file.h"
#include "files/table_file.h"
#include "ops/open_and_save.h"
#include "ops/segment_transfer.h"
#include "pictures/svg_picture.h"
#include "tables/sector_diagram_svg.h"
#include "texts/text_ids.h"

namespace zrk::cli {
namespace {

std::string extensionOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return ext;
}

// Puts a table file's table into the grid and its colours into the labels,
// as `table write` does.
void showTableFile(state::State& state, const files::TableFile& file) {
    for (int row = 1; row <= tables::kPatternRows; ++row) {
        const auto r = static_cast<std::size_t>(row - 1);
        state.frm.LColor(row).setCaption(std::to_string(file.colors[r]));
        for (int col = 1; col <= tables::kPatternColumns; ++col)
            state.flash.pauta(row, col) = file.pattern[r][static_cast<std::size_t>(col - 1)];
    }
}

// The table to draw into the form: from SOURCE, or read from the unit.
int loadTable(CommandContext& c, const std::optional<std::string>& source) {
    auto& state = c.program.state;
    if (!source) {
        const auto outcome = ops::CLeerColores_Click(state);
        if (!outcome.done() && outcome != ops::End::PortError) c.err << "zrkctl: " << outcome.message << "\n";
        return exitCodeOf(outcome);
    }
    try {
        if (extensionOf(*source) == ".json")
            showTableFile(state, files::readTableFile(*source));
        else
            ops::openParameterFile(state, *source);
    } catch (const files::TableFileError& e) {
        c.err << "zrkctl: " << e.describe(state.texts) << "\n";
        return kPortError;
    } catch (const files::ParameterFileError& e) {
        c.err << "zrkctl: " << files::describe(e, state.texts, state.frm) << "\n";
        return kPortError;
    }
    return kOk;
}

}  // namespace

bool drawsPng(const std::vector<std::string>& command) {
    return command.size() >= 3 && command[0] == "table" && command[1] == "draw" && extensionOf(command[2]) == ".png";
}

int drawTable(CommandContext& c, const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3)
        return usageError(c, "table draw: give FILE.svg or FILE.png, and a source file or none");
    const std::string& target = args[1];
    const std::string format = extensionOf(target);
    if (format != ".svg" && format != ".png")
        return usageError(c, "table draw: the picture's name must end in .svg or .png, not '" + target + "'");
    const std::optional<std::string> source = args.size() == 3 ? std::optional(args[2]) : std::nullopt;
    if (const int code = loadTable(c, source); code != kOk) return code;

    auto& state = c.program.state;
    const auto diagram = tables::sectorDiagramOfForm(state.frm, state.flash, state.platform.numbers);
    const std::string svg = tables::sectorDiagramSvg(diagram, state.texts, state.platform.numbers);
    std::string content = svg;
    if (format == ".png") {
        // Twice the SVG's size: sharp enough to print.
        content = pictures::svgPng(svg, 2.0);
        if (content.empty()) {
            c.err << "zrkctl: " << texts::fill(state.CargarTexto(texts::id::kSectorsNotSaved), {target + ": PNG"})
                  << "\n";
            return kPortError;
        }
    }
    try {
        files::writeFileAtomically(target, content);
    } catch (const files::FileError& e) {
        c.err << "zrkctl: " << texts::fill(state.CargarTexto(texts::id::kSectorsNotSaved), {e.describe(state.texts)})
              << "\n";
        return kPortError;
    }
    std::vector<std::string> lines;
    for (const auto& finding : diagram.findings) lines.push_back(tables::findingText(finding, state.texts));
    if (c.json) {
        std::string list;
        for (const auto& line : lines) list += (list.empty() ? "" : ", ") + jsonString(line);
        c.out << "{\"file\": " << jsonString(target) << ", \"findings\": [" << list << "]}\n";
        return kOk;
    }
    if (lines.empty()) lines.push_back(state.CargarTexto(texts::id::kSectorsNoFindings));
    for (const auto& line : lines) c.out << line << "\n";
    return kOk;
}

}  // namespace zrk::cli
