#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "ops/outcome.h"
#include "ops/status_interrogation.h"
#include "platform/document_printer.h"
#include "report/service_report.h"

namespace zrk::state {
class State;
}

namespace zrk::report {

// The procedures that make a service report, shared by the window's Report
// button and zrkctl report.

enum class Format { Html, Pdf };
// By the file's extension, in either case; nothing for any other.
std::optional<Format> formatOf(const std::filesystem::path& file);

// Who made the visit and where: per-user settings, asked once.
struct Signature {
    std::string engineer;
    std::string site;
};
// Nothing before they were given.
std::optional<Signature> storedSignature(const state::State& state);
void storeSignature(state::State& state, const Signature& signature);
// The stored names, or asked for the first time and kept; nothing when the
// operator cancels (or, without a window, nobody could be asked).
std::optional<Signature> signatureAskedOnce(state::State& state);

// The lamps and measured values now: one interrogation with every tick box
// set, under the device guard, the operator's ticks put back after it.
ops::Outcome<ops::StatusReading> interrogateForReport(state::State& state);

// The report of what `state` holds, written to `file` as its extension
// says, whole or not at all. Done; or BadData with the message, in the
// active set, when it cannot be made or written (the file stays as it was).
ops::Outcome<> writeReport(state::State& state, const std::filesystem::path& file, const Visit& visit,
                           platform::DocumentPrinter::Paper paper);

// The Report... button (Ctrl+P): asks the names once, then for the file,
// reads the status of a unit read during the visit, and writes the report.
// The status line says where it went; a message box why it did not.
void CInforme_Click(state::State& state);

}  // namespace zrk::report
