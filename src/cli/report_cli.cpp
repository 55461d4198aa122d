// zrkctl report: the service report, made by the window's own procedures.
#include "cli/report_cli.h"

#include <ctime>

#include "app/program.h"
#include "files/write_record.h"
#include "ops/device_operation.h"
#include "ops/instant_values.h"
#include "ops/parameter_memory.h"
#include "ops/segment_transfer.h"
#include "report/report_writing.h"
#include "texts/text_ids.h"

namespace zrk::cli {
namespace {

struct ReportOptions {
    std::string file;
    std::optional<std::time_t> since;
    bool table = false;
    bool io = false;
    std::optional<platform::DocumentPrinter::Paper> paper;
    std::optional<std::string> engineer;
    std::optional<std::string> site;
};

// "2026-12-12T08:00", "2026-12-12", or a time of today: "08:00".
std::optional<std::time_t> sinceTime(const std::string& text, std::time_t now) {
    if (text.size() == 5 && text[2] == ':') {
        char day[16];
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(day, sizeof day, "%Y-%m-%dT", &local);
        return files::timeFromIso(day + text);
    }
    return files::timeFromIso(text);
}

// Parses the arguments; a usage problem in `problem`.
std::optional<ReportOptions> parse(const std::vector<std::string>& args, std::time_t now, std::string& problem) {
    ReportOptions options;
    const auto next = [&](std::size_t& i) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            problem = "report: " + args[i] + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o") {
            const auto file = next(i);
            if (!file) return std::nullopt;
            options.file = *file;
        } else if (a == "--since") {
            const auto text = next(i);
            if (!text) return std::nullopt;
            options.since = sinceTime(*text, now);
            if (!options.since) {
                problem = "report: --since takes a time as 2026-12-12T08:00, 2026-12-12 or 08:00, not '" + *text + "'";
                return std::nullopt;
            }
        } else if (a == "--paper") {
            const auto paper = next(i);
            if (!paper) return std::nullopt;
            if (*paper != "a4" && *paper != "letter") {
                problem = "report: --paper takes a4 or letter, not '" + *paper + "'";
                return std::nullopt;
            }
            options.paper =
                *paper == "a4" ? platform::DocumentPrinter::Paper::A4 : platform::DocumentPrinter::Paper::Letter;
        } else if (a == "--engineer" || a == "--site") {
            const auto name = next(i);
            if (!name) return std::nullopt;
            (a == "--engineer" ? options.engineer : options.site) = *name;
        } else if (a == "--table") {
            options.table = true;
        } else if (a == "--io") {
            options.io = true;
        } else {
            problem = "report: unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    if (options.file.empty()) {
        problem = "report: give -o FILE.pdf or -o FILE.html";
        return std::nullopt;
    }
    if (!report::formatOf(options.file)) {
        problem = "report: " + options.file + ": a report is written as .pdf or .html";
        return std::nullopt;
    }
    return options;
}

// The names given now are kept for later reports; without them, the ones
// kept, or asked on a terminal. Elsewhere the report goes without them.
report::Signature signatureFor(CommandContext& c, const ReportOptions& options) {
    auto& state = c.program.state;
    if (options.engineer || options.site) {
        const auto stored = report::storedSignature(state).value_or(report::Signature{});
        const report::Signature given{options.engineer.value_or(stored.engineer), options.site.value_or(stored.site)};
        report::storeSignature(state, given);
        return given;
    }
    if (auto signature = report::signatureAskedOnce(state)) return *signature;
    c.err << "zrkctl: report: no engineer or site is kept yet; give --engineer NAME --site SITE once\n";
    return {};
}

int reportCommand(CommandContext& c, const std::vector<std::string>& args) {
    auto& state = c.program.state;
    const std::time_t now = std::time(nullptr);
    std::string problem;
    const auto options = parse(args, now, problem);
    if (!options) return usageError(c, problem);
    const report::Signature signature = signatureFor(c, *options);

    // What the window's operator would have done first: read the unit (and its table).
    const auto read = ops::guarded(state, [&] { return ops::readUnit(state); });
    if (!read.done()) return exitCodeOf(read);
    if (options->table) {
        const auto table = ops::CLeerColores_Click(state);
        if (!table.done()) {
            if (table != ops::End::PortError) c.err << "zrkctl: report: " << table.message << "\n";
            return exitCodeOf(table);
        }
    }
    int code = kOk;
    const auto status = report::interrogateForReport(state);
    if (status == ops::End::PortError || status == ops::End::NotStarted) return kPortError;
    if (!status.payload.complete()) {
        c.err << "zrkctl: report: "
              << texts::fill(state.CargarTexto(texts::id::kReportStatusPartly), {state.frm.status()}) << "\n";
        code = kNoAnswer;
    }
    if (options->io) {
        const auto io = ops::btnVerValoresInstantaneos_Click(state);
        if (!io.done()) {
            c.err << "zrkctl: report: " << io.message << "\n";
            if (io == ops::End::PortError) return kPortError;
            code = kNoAnswer;
        }
    }

    const report::Visit visit{signature.engineer, signature.site, now,
                              options->since.value_or(report::startOfDay(now))};
    const auto written = report::writeReport(state, options->file, visit,
                                             options->paper.value_or(state.platform.printer.defaultPaper()));
    if (!written.done()) {
        c.err << "zrkctl: report: " << written.message << "\n";
        return kPortError;
    }
    c.out << texts::fill(state.CargarTexto(texts::id::kReportWritten), {options->file}) << "\n";
    return code;
}

}  // namespace

bool writesPdf(const std::vector<std::string>& command) {
    if (command.empty() || command[0] != "report") return false;
    for (std::size_t i = 1; i + 1 < command.size(); ++i)
        if (command[i] == "-o") return report::formatOf(command[i + 1]) == report::Format::Pdf;
    return false;
}

void addReportCommand(std::vector<CommandSpec>& commands) {
    commands.push_back({"report",
                        "report -o FILE.pdf|FILE.html [--since TIME] [--table] [--io] [--paper a4|letter]\n"
                        "                 [--engineer NAME] [--site SITE]\n"
                        "                 read the unit and write the service report of the visit: the unit,\n"
                        "                 its parameters, its writes since TIME (default: since midnight),\n"
                        "                 the status now; --table and --io read the flash-pattern table and\n"
                        "                 the inputs and outputs too; the names are kept for later reports",
                        reportCommand});
}

}  // namespace zrk::cli
