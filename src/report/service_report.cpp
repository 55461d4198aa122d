#include "report/service_report.h"

#include <map>
#include <optional>

#include "files/write_record.h"
#include "form/field_table.h"
#include "ops/change_plan.h"
#include "ops/instant_values.h"
#include "ops/logged_change.h"
#include "ops/status_interrogation.h"
#include "params/numbers.h"
#include "params/visibility.h"
#include "state/state.h"
#include "tables/sector_diagram.h"
#include "tables/sector_diagram_svg.h"
#include "texts/text_ids.h"

namespace zrk::report {
namespace {

std::string text(const state::State& state, int id) { return state.CargarTexto(id); }

std::string localText(std::time_t when, const char* format) {
    std::tm local{};
    localtime_r(&when, &local);
    char out[40];
    std::strftime(out, sizeof out, format, &local);
    return out;
}
std::string dateTimeText(std::time_t when) { return localText(when, "%Y-%m-%d %H:%M"); }

std::string captionOf(const form::Control* label) {
    const auto* captioned = dynamic_cast<const form::CaptionedControl*>(label);
    return captioned != nullptr ? captioned->Caption() : std::string();
}

// A label's caption without the colon the window puts after it.
std::string withoutColon(std::string caption) {
    while (!caption.empty() && (caption.back() == ':' || caption.back() == ' ')) caption.pop_back();
    return caption;
}

// What a field shows, as the operator reads it.
std::string shownText(const state::State& state, const form::Control& field) {
    if (const auto* box = dynamic_cast<const form::TextBox*>(&field)) return box->Text();
    if (const auto* list = dynamic_cast<const form::ComboBox*>(&field)) {
        const int at = list->ListIndex();
        return at >= 0 && at < list->ListCount() ? list->items()[static_cast<std::size_t>(at)] : "-";
    }
    if (const auto* check = dynamic_cast<const form::CheckBox*>(&field))
        return text(state, check->Value() == 1   ? texts::id::kChecked
                           : check->Value() == 2 ? texts::id::kGreyed
                                                 : texts::id::kUnchecked);
    return {};
}

std::string languageCode(texts::Language language) {
    switch (language) {
        case texts::Language::SpanishModern:
        case texts::Language::SpanishTraditional:
            return "es";
        case texts::Language::French:
            return "fr";
        case texts::Language::English:
        case texts::Language::Neutral:
            break;
    }
    return "en";
}

Table headingOf(const state::State& state, const Visit& visit) {
    Table heading;
    // The identification group as a read filled it: with the week, year and
    // number of manufacture, which only the factory view shows, when the
    // unit has them.
    if (state.boundUnit)
        for (const auto& row : state.frm.rows(state.frm.identGroup)) {
            const form::FieldDescriptor* field = row.field ? form::fieldNamed(row.field->name()) : nullptr;
            if (field != nullptr && (row.field->Visible() || params::shownForMap(*field, state.boundUnit->map)))
                heading.rows.push_back({state.frm.captionOf(*row.field), shownText(state, *row.field)});
        }
    heading.rows.push_back({text(state, texts::id::kReportDate), dateTimeText(visit.now)});
    heading.rows.push_back({text(state, texts::id::kReportEngineer), visit.engineer});
    heading.rows.push_back({text(state, texts::id::kReportSite), visit.site});
    return heading;
}

Section parametersOf(state::State& state) {
    Section section{text(state, texts::id::kReportParameters), {}};
    if (!state.boundUnit) {
        section.blocks.push_back({Block::Kind::Paragraph, text(state, texts::id::kReportNoUnit)});
        return section;
    }
    // Where the form was edited since the read (a change, or a text a write
    // would refuse), the table shows what the unit holds, as the plan has it.
    const ops::ChangePlan plan = ops::planWrite(state);
    std::map<std::string, std::string> held;
    std::vector<std::string> edits;
    for (const auto& field : plan.fields) {
        if (!field.change && field.refusal.empty()) continue;
        const std::string unitHolds = ops::unitValue(state, field, ops::ValueStyle::People);
        const form::Control* control = state.frm.controls().find(field.field);
        const std::string formShows = field.refusal.empty()
                                          ? ops::shownValue(state, field.row, field.afterShown, ops::ValueStyle::People)
                                          : (control != nullptr ? shownText(state, *control) : std::string());
        const std::string unit = params::fieldUnit(state.frm, field.row);
        held[field.field] = unitHolds;
        edits.push_back(field.caption + ": " + unitHolds + " \u2192 " + formShows + (unit.empty() ? "" : " " + unit) +
                        (field.refusal.empty() ? "" : " (" + field.refusal + ")"));
    }
    const Table head{{text(state, texts::id::kReportField), text(state, texts::id::kReportValue),
                      text(state, texts::id::kReportUnitLabel)},
                     {}};
    for (int page = 1; page <= 5; ++page) {
        Table table = head;
        for (const auto& row : state.frm.rows(state.frm.FrameP(page))) {
            if (row.field == nullptr || !row.field->Visible() || form::fieldNamed(row.field->name()) == nullptr)
                continue;
            const auto found = held.find(row.field->name());
            table.rows.push_back({state.frm.captionOf(*row.field),
                                  found != held.end() ? found->second : shownText(state, *row.field),
                                  captionOf(row.unit)});
        }
        if (table.rows.empty()) continue;
        section.blocks.push_back({Block::Kind::Subheading, text(state, form::FrmMain::tabTextId(page))});
        section.blocks.push_back({Block::Kind::Table, {}, std::move(table)});
    }
    if (!edits.empty()) {
        section.blocks.push_back({Block::Kind::Paragraph, text(state, texts::id::kReportEdited)});
        for (auto& edit : edits) section.blocks.push_back({Block::Kind::Paragraph, std::move(edit)});
    }
    return section;
}

// The log line's time as the report shows it: local, to the second.
std::string loggedTime(const std::string& iso) {
    const auto when = files::timeFromIso(iso);
    return when ? localText(*when, "%Y-%m-%d %H:%M:%S") : iso;
}

Section changesOf(const state::State& state, const Visit& visit) {
    const std::string since = dateTimeText(visit.since);
    Section section{texts::fill(text(state, texts::id::kReportChanges), {since}), {}};
    if (!state.boundUnit) {
        section.blocks.push_back({Block::Kind::Paragraph, text(state, texts::id::kReportNoUnit)});
        return section;
    }
    Table table{{text(state, texts::id::kReportTime), text(state, texts::id::kReportField),
                 text(state, texts::id::kReportBefore), text(state, texts::id::kReportAfter),
                 text(state, texts::id::kReportOutcome)},
                {}};
    if (!state.platform.info.dataFolder.empty()) {
        const std::string unit = state.boundUnit->name();
        for (const auto& line : files::WriteRecord(state.platform.info.dataFolder).read()) {
            const auto when = files::timeFromIso(line.time);
            if (line.unit != unit || !when || *when < visit.since) continue;
            std::string outcome = ops::outcomeText(state, line.outcome);
            if (line.undoes > 0)
                outcome += "; " + texts::fill(text(state, texts::id::kUndoOf), {std::to_string(line.undoes)});
            table.rows.push_back({loggedTime(line.time), ops::loggedCaption(state, line.field),
                                  ops::loggedValue(state, line.field, line.unitValue),
                                  ops::loggedValue(state, line.field, line.written), outcome});
        }
    }
    if (table.rows.empty())
        section.blocks.push_back(
            {Block::Kind::Paragraph, texts::fill(text(state, texts::id::kReportNoChanges), {since})});
    else
        section.blocks.push_back({Block::Kind::Table, {}, std::move(table)});
    return section;
}

std::string lampState(const state::State& state, const form::FrmMain::LampRow& lamp) {
    if (lamp.lit->Visible()) return text(state, texts::id::kReportLit);
    if (lamp.unlit->Visible()) return text(state, texts::id::kReportUnlit);
    return text(state, texts::id::kReportNotRead);
}

Section statusOf(const state::State& state) {
    Section section{text(state, texts::id::kReportStatus), {}};
    if (!state.boundUnit) {
        section.blocks.push_back({Block::Kind::Paragraph, text(state, texts::id::kReportNoStatus)});
        return section;
    }
    Table lamps{{text(state, texts::id::kReportLamp), text(state, texts::id::kReportState)}, {}};
    for (const auto& lamp : state.frm.lampRows())
        if (lamp.caption->Visible())
            lamps.rows.push_back({withoutColon(lamp.caption->Caption()), lampState(state, lamp)});
    if (!lamps.rows.empty()) section.blocks.push_back({Block::Kind::Table, {}, std::move(lamps)});

    const auto& frm = state.frm;
    Table measured{{text(state, texts::id::kReportMeasured), text(state, texts::id::kReportValue),
                    text(state, texts::id::kReportUnitLabel)},
                   {}};
    for (const form::TextBox* value : {&frm.TVelocidadActual, &frm.TCorrienteActual, &frm.txtCorrienteLeds}) {
        if (!value->Visible()) continue;
        const auto* row = frm.rowOf(*value);
        const std::string shown = value->Text();
        measured.rows.push_back(
            {withoutColon(frm.captionOf(*value)),
             shown.empty() || shown == ops::kNoValue ? text(state, texts::id::kReportNotRead) : shown,
             row != nullptr ? captionOf(row->unit) : std::string()});
    }
    if (!measured.rows.empty()) section.blocks.push_back({Block::Kind::Table, {}, std::move(measured)});
    return section;
}

// Only when a refresh read them: before, every state shows "--".
std::optional<Section> inputsAndOutputsOf(const state::State& state) {
    const auto& frm = state.frm;
    Table table{{text(state, texts::id::kReportInputsOutputs), text(state, texts::id::kReportState)}, {}};
    bool read = false;
    const auto add = [&](const form::LabelControl& caption, const form::LabelControl& shown) {
        const ops::StateLook look = ops::stateLookOf(shown.Caption());
        read = read || look != ops::StateLook::Unknown;
        table.rows.push_back(
            {withoutColon(caption.Caption()), look == ops::StateLook::On    ? text(state, texts::id::kReportLit)
                                              : look == ops::StateLook::Off ? text(state, texts::id::kReportUnlit)
                                                                            : text(state, texts::id::kReportNotRead)});
    };
    for (int i : frm.lblExterna.indices()) add(frm.lblExternalbl(i), frm.lblExterna(i));
    // Output i is captioned by member i - 1.
    for (int i : frm.lblSalida.indices()) add(frm.lblSalidalbl(i - 1), frm.lblSalida(i));
    if (!read) return std::nullopt;
    return Section{text(state, texts::id::kReportInputsOutputs), {{Block::Kind::Table, {}, std::move(table)}}};
}

std::string pairsText(const tables::FlashTable& table, int row) {
    std::string pairs;
    for (int column = 1; column + 1 <= tables::kPatternColumns; column += 2) {
        const std::int32_t start = table.pauta(row, column), end = table.pauta(row, column + 1);
        if (start == tables::kEmptyAngle && end == tables::kEmptyAngle) continue;
        const auto angle = [](std::int32_t entry) {
            return entry == tables::kEmptyAngle ? std::string("-") : tables::formatAngle(entry);
        };
        pairs += (pairs.empty() ? "" : ", ") + angle(start) + "\u2013" + angle(end);
    }
    return pairs;
}

Section flashTableOf(const state::State& state) {
    Section section{text(state, texts::id::kReportFlashTable), {}};
    if (!state.flashOfUnit) {
        section.blocks.push_back({Block::Kind::Paragraph, text(state, texts::id::kReportTableNotRead)});
        return section;
    }
    const tables::FlashTable& table = state.flashOfUnit->table;
    Table rows{{text(state, texts::id::kReportRow), text(state, texts::id::kReportColour),
                text(state, texts::id::kReportSectors)},
               {}};
    tables::RowColours colours{};
    for (int row = 1; row <= tables::kPatternRows; ++row) {
        colours[static_cast<std::size_t>(row - 1)] = table.color(row);
        const std::string pairs = pairsText(table, row);
        if (pairs.empty() && table.color(row) == 0) continue;
        rows.rows.push_back({std::to_string(row), tables::colourName(table.color(row), state.texts), pairs});
    }
    section.blocks.push_back({Block::Kind::Table, {}, std::move(rows)});

    // The period from User Speed 1 as read; a speed that does not convert shows none.
    std::optional<double> rpm;
    const std::string& speed = state.frm.TVelocidadUsuario1.Text();
    if (state.boundUnit && params::isNumeric(speed, state.platform.numbers))
        rpm = static_cast<double>(params::strictNumber(speed, state.platform.numbers).scaled) / 10000.0;
    const tables::SectorDiagram diagram = tables::sectorDiagram(table, colours, rpm);
    section.blocks.push_back({Block::Kind::Picture,
                              "sectors",
                              {},
                              tables::sectorDiagramSvg(diagram, state.texts, state.platform.numbers, {false})});
    section.blocks.push_back(
        {Block::Kind::Paragraph, tables::periodText(diagram, state.texts, state.platform.numbers)});
    for (const auto& finding : diagram.findings)
        section.blocks.push_back({Block::Kind::Paragraph, tables::findingText(finding, state.texts)});
    return section;
}

}  // namespace

std::time_t startOfDay(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

Document buildReport(state::State& state, const Visit& visit) {
    Document document;
    document.language = languageCode(state.texts.language());
    document.title = text(state, texts::id::kReportTitle);
    document.heading = headingOf(state, visit);
    document.version = state.platform.info.version();
    document.foot = texts::fill(text(state, texts::id::kReportFooterFile), {document.version});
    document.pageFoot = text(state, texts::id::kReportFooter);
    document.sections.push_back(parametersOf(state));
    document.sections.push_back(changesOf(state, visit));
    document.sections.push_back(statusOf(state));
    if (auto io = inputsAndOutputsOf(state)) document.sections.push_back(std::move(*io));
    document.sections.push_back(flashTableOf(state));
    return document;
}

}  // namespace zrk::report
