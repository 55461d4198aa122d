#include "ops/value_recording.h"

#include "ops/instant_values.h"
#include "state/state.h"

namespace zrk::ops {
namespace {

int lampColumn(const form::FrmMain& frm, const std::string& litName) {
    const auto& rows = frm.lampRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].lit->name() == litName) return history::columnOf(history::Kind::Lamp, static_cast<int>(i));
    throw std::logic_error("No status lamp with the picture " + litName);
}

int measuredColumn(const form::FrmMain& frm, const std::string& field) {
    if (field == frm.TVelocidadActual.name()) return history::kSpeedColumn;
    if (field == frm.TCorrienteActual.name()) return history::kCurrentColumn;
    return history::kLedCurrentColumn;
}

// "Entrada externa 1 :" names the column "Entrada externa 1".
std::string withoutColon(std::string caption) {
    while (!caption.empty() && (caption.back() == ':' || caption.back() == ' ')) caption.pop_back();
    return caption;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string named(const std::string& caption, const std::string& unit) {
    return trimmed(caption) + " (" + trimmed(unit) + ")";
}

std::string unitOf(const form::FrmMain& frm, const form::Control& field) {
    const auto* row = frm.rowOf(field);
    const auto* label = row ? dynamic_cast<const form::LabelControl*>(row->unit) : nullptr;
    return label ? label->Caption() : std::string();
}

}  // namespace

history::Sample askedByInterrogation(const state::State& state, double seconds) {
    const auto& frm = state.frm;
    history::Sample sample;
    sample.seconds = seconds;
    if (frm.chkEstado.Value() == 1) {
        for (const LampBit& lamp : byteALamps()) sample.set(lampColumn(frm, lamp.lit), {});
        for (const LampBit& lamp : byteBLamps(frm.ComboTipoCambiador.ListIndex()))
            sample.set(lampColumn(frm, lamp.lit), {});
    }
    if (frm.chkCorrienteActual.Value() == 1) sample.set(history::kCurrentColumn, {});
    if (frm.chkVelocidadActual.Value() == 1) sample.set(history::kSpeedColumn, {});
    if (frm.chkCorrienteLeds.Value() == 1) sample.set(history::kLedCurrentColumn, {});
    return sample;
}

void addStatus(const state::State& state, const StatusReading& reading, history::Sample& sample) {
    for (const auto& lamp : reading.lamps) {
        std::optional<double> value;
        if (lamp.look != LampLook::Unknown) value = lamp.look == LampLook::Lit ? 1.0 : 0.0;
        sample.set(lampColumn(state.frm, lamp.lit), value);
    }
    for (const auto& value : reading.values) sample.set(measuredColumn(state.frm, value.field), value.number);
}

void addInstantValues(const state::State& state, bool refreshed, history::Sample& sample) {
    const auto add = [&](const form::ControlArray<form::LabelControl>& labels, history::Kind kind) {
        int index = 0;
        for (int i : labels.indices()) {
            std::optional<double> value;
            const StateLook look = stateLookOf(labels(i).Caption());
            if (refreshed && look != StateLook::Unknown) value = look == StateLook::On ? 1.0 : 0.0;
            sample.set(history::columnOf(kind, index++), value);
        }
    };
    add(state.frm.lblExterna, history::Kind::Input);
    add(state.frm.lblSalida, history::Kind::Output);
}

void pollStatus(state::State& state) {
    history::Sample sample = askedByInterrogation(state, state.platform.clock.now());
    const auto outcome = CInterrogar_Click(state);
    // Skipped by the guard: no poll, so nothing to keep.
    if (outcome == End::NotStarted) return;
    addStatus(state, outcome.payload, sample);
    state.history.add(sample);
}

void pollInstantValues(state::State& state) {
    history::Sample sample;
    sample.seconds = state.platform.clock.now();
    const auto outcome = btnVerValoresInstantaneos_Click(state);
    if (outcome == End::NotStarted) return;
    addInstantValues(state, outcome.done(), sample);
    state.history.add(sample);
}

history::ColumnNames columnKeys(const form::FrmMain& frm) {
    history::ColumnNames keys;
    keys[history::kSpeedColumn] = frm.TVelocidadActual.name();
    keys[history::kCurrentColumn] = frm.TCorrienteActual.name();
    keys[history::kLedCurrentColumn] = frm.txtCorrienteLeds.name();
    for (int column = 0; column < history::kColumns; ++column) {
        const auto [kind, index] = history::columnAt(column);
        auto& key = keys[static_cast<std::size_t>(column)];
        if (kind == history::Kind::Lamp) key = frm.lampRows()[static_cast<std::size_t>(index)].lit->name();
        if (kind == history::Kind::Input) key = "input" + std::to_string(index + 1);
        if (kind == history::Kind::Output) key = "output" + std::to_string(index + 1);
    }
    return keys;
}

history::ColumnNames columnNames(const state::State& state) {
    const auto& frm = state.frm;
    history::ColumnNames names;
    names[history::kSpeedColumn] = named(frm.captionOf(frm.TVelocidadActual), unitOf(frm, frm.TVelocidadActual));
    names[history::kCurrentColumn] = named(frm.captionOf(frm.TCorrienteActual), unitOf(frm, frm.TCorrienteActual));
    names[history::kLedCurrentColumn] = named(frm.captionOf(frm.txtCorrienteLeds), unitOf(frm, frm.txtCorrienteLeds));
    const auto& lamps = frm.lampRows();
    for (std::size_t i = 0; i < lamps.size(); ++i)
        names[static_cast<std::size_t>(history::columnOf(history::Kind::Lamp, static_cast<int>(i)))] =
            named(lamps[i].caption->Caption(), "0/1");
    const auto io = [&](const form::ControlArray<form::LabelControl>& captions, int offset, history::Kind kind,
                        int count) {
        for (int i = 0; i < count; ++i)
            names[static_cast<std::size_t>(history::columnOf(kind, i))] =
                named(withoutColon(captions(i + 1 + offset).Caption()), "0/1");
    };
    io(frm.lblExternalbl, 0, history::Kind::Input, history::kInputs);
    io(frm.lblSalidalbl, -1, history::Kind::Output, history::kOutputs);
    return names;
}

}  // namespace zrk::ops
