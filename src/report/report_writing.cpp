#include "report/report_writing.h"

#include <algorithm>
#include <cctype>

#include "files/atomic_write.h"
#include "ops/device_operation.h"
#include "report/report_html.h"
#include "state/state.h"
#include "texts/text_ids.h"

namespace zrk::report {
namespace {

constexpr const char* kStoreApp = "ZRK";
constexpr const char* kStoreSection = "Report";

void failure(state::State& state, const std::string& message) {
    state.platform.ui.messageBox(message, state.platform.info.title, platform::UserInterface::Icon::Error);
}

}  // namespace

std::optional<Format> formatOf(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".pdf") return Format::Pdf;
    if (extension == ".html" || extension == ".htm") return Format::Html;
    return std::nullopt;
}

std::optional<Signature> storedSignature(const state::State& state) {
    const auto engineer = state.platform.store.value(kStoreApp, kStoreSection, "Engineer");
    const auto site = state.platform.store.value(kStoreApp, kStoreSection, "Site");
    if (!engineer || !site) return std::nullopt;
    return Signature{*engineer, *site};
}

void storeSignature(state::State& state, const Signature& signature) {
    state.platform.store.setValue(kStoreApp, kStoreSection, "Engineer", signature.engineer);
    state.platform.store.setValue(kStoreApp, kStoreSection, "Site", signature.site);
}

std::optional<Signature> signatureAskedOnce(state::State& state) {
    if (auto stored = storedSignature(state)) return stored;
    const auto answer = state.platform.ui.askTexts(
        state.CargarTexto(texts::id::kReportAskSignature),
        {state.CargarTexto(texts::id::kReportEngineer), state.CargarTexto(texts::id::kReportSite)}, {"", ""},
        state.CargarTexto(texts::id::kReportTitle));
    if (!answer || answer->size() != 2) return std::nullopt;
    Signature signature{(*answer)[0], (*answer)[1]};
    storeSignature(state, signature);
    return signature;
}

ops::Outcome<ops::StatusReading> interrogateForReport(state::State& state) {
    auto& frm = state.frm;
    const ops::StatusChoice operators{frm.chkEstado.Value() == 1, frm.chkCorrienteActual.Value() == 1,
                                      frm.chkVelocidadActual.Value() == 1, frm.chkCorrienteLeds.Value() == 1};
    ops::setTickBoxes(frm, {true, true, true, true});
    auto outcome = ops::CInterrogar_Click(state);
    ops::setTickBoxes(frm, operators);
    return outcome;
}

ops::Outcome<> writeReport(state::State& state, const std::filesystem::path& file, const Visit& visit,
                           platform::DocumentPrinter::Paper paper) {
    const auto cannot = [&](const std::string& why) {
        return ops::Outcome<>{ops::End::BadData,
                              texts::fill(state.CargarTexto(texts::id::kReportCannotWrite), {file.string(), why})};
    };
    const auto format = formatOf(file);
    if (!format)
        return {ops::End::BadData, texts::fill(state.CargarTexto(texts::id::kReportKind), {file.extension().string()})};
    const Document document = buildReport(state, visit);
    std::string content;
    if (*format == Format::Html) {
        content = reportHtml(document, HtmlFor::File);
    } else {
        std::vector<platform::DocumentPrinter::Picture> pictures;
        for (const auto& section : document.sections)
            for (const auto& block : section.blocks)
                if (block.kind == Block::Kind::Picture) pictures.push_back({block.text, block.svg});
        const auto foot = [&](int page, int pages) {
            return texts::fill(document.pageFoot, {document.version, std::to_string(page), std::to_string(pages)});
        };
        std::string why;
        auto pdf = state.platform.printer.pdf(reportHtml(document, HtmlFor::Pages), pictures, foot, paper, why);
        if (!pdf) return cannot(why);
        content = std::move(*pdf);
    }
    try {
        files::writeFileAtomically(file, content);
    } catch (const files::FileError& e) {
        return {ops::End::BadData, e.describe(state.texts)};
    }
    return {};
}

void CInforme_Click(state::State& state) {
    const auto signature = signatureAskedOnce(state);
    if (!signature) return;
    const auto file = state.platform.ui.chooseFile(true, state.CargarTexto(texts::id::kReportFiles), "*.html *.pdf",
                                                   state.CargarTexto(texts::id::kAllFiles));
    if (!file) return;
    if (!formatOf(*file)) {
        failure(state, texts::fill(state.CargarTexto(texts::id::kReportKind), {file->extension().string()}));
        return;
    }
    // The lamps as they are now, of the unit read during the visit. A unit
    // that does not answer leaves them grey, and the report says so.
    if (state.boundUnit) interrogateForReport(state);
    const std::time_t now = std::time(nullptr);
    const auto written = writeReport(state, *file, {signature->engineer, signature->site, now, startOfDay(now)},
                                     state.platform.printer.defaultPaper());
    if (!written.done()) {
        failure(state, written.message);
        return;
    }
    state.frm.setStatus(texts::fill(state.CargarTexto(texts::id::kReportWritten), {file->string()}));
}

}  // namespace zrk::report
