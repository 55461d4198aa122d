#include "ops/parameter_memory.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "form/field_table.h"
#include "link/protocol.h"
#include "ops/change_plan.h"
#include "ops/device_operation.h"
#include "ops/operation_guards.h"
#include "params/image_layout.h"
#include "params/image_table.h"
#include "params/numbers.h"
#include "params/visibility.h"
#include "state/state.h"
#include "texts/text_ids.h"

namespace zrk::ops {
namespace {

const char* const kReadError = "Error de lectura, posible desbordamiento. Reintente la operación";
std::string text(state::State& state, int id, std::initializer_list<std::string_view> args = {}) {
    return texts::fill(state.CargarTexto(id), args);
}

// Shows the fields of the addresses `map` uses; outside the factory view the
// factory rows stay hidden unless `factoryRows`.
void applyVisibility(state::State& state, const params::ParameterMap& map, bool factoryRows = false) {
    auto& frm = state.frm;
    params::OcultarControles(frm, state.factoryView());
    params::showFieldsInUse(frm, map, !state.factoryView() && !factoryRows);
    if (!state.factoryView()) {
        // Outside the factory view the fifth tab exists only for units with
        // address 225; the factory view keeps all six tabs, one per page.
        if (map.ComprobarParametro(225)) frm.TabStrip1.add(5, state.CargarTexto(texts::id::kVisualization));
    }
    // Keep the page shown in step with the tab the strip now selects.
    if (frm.TabStrip1.selected() != frm.PestanaActual && frm.TabStrip1.selected() > 0)
        frm.TabStrip1.select(frm.TabStrip1.selected());
}

// The text boxes, lists and check boxes of the parameter pages: one per
// field row, and their companions.
std::vector<form::Control*> parameterInputs(form::FrmMain& frm) {
    std::vector<form::Control*> out;
    for (const auto& field : form::fieldTable()) {
        out.push_back(&frm.controls().at(field.name));
        if (field.companionControl != nullptr) out.push_back(&field.companionControl(frm));
    }
    return out;
}

// What a parameter file sets, as if a unit used all of it: the rows it
// applies and the flash-pattern table's tab (address 225).
params::ParameterMap fileMap() {
    params::ParameterMap map;
    const auto use = [&map](int a) {
        map.bytes[static_cast<std::size_t>(a / 8)] |= static_cast<std::uint8_t>(1u << (a % 8));
    };
    for (int row : params::rowAddresses())
        if (params::appliedFromFile(row))
            for (int i = 0; i < params::rowLength(row); ++i) use(row + i);
    use(225);
    return map;
}

// The form is bound to a unit now: its fields can be edited again and the
// caption no longer names the file.
void endFileView(state::State& state) {
    if (!state.captionBeforeFileView) return;
    state.frm.frmMain.setCaption(*state.captionBeforeFileView);
    state.captionBeforeFileView.reset();
    for (form::Control* field : parameterInputs(state.frm)) field->setEnabled(true);
    // The operating mode decides again whether the night dimming can be set.
    state.frm.cmbModofuncionamiento.Click();
}

}  // namespace

void showFileWithoutUnit(state::State& state, const std::string& fileName) {
    const MarksHeld marks(state);
    // Read-only from here, so that no handler enables a field on the way.
    if (!state.captionBeforeFileView) state.captionBeforeFileView = state.frm.frmMain.Caption();
    applyVisibility(state, fileMap(), true);
    for (form::Control* field : parameterInputs(state.frm)) field->setEnabled(false);
    std::string caption = *state.captionBeforeFileView;
    while (!caption.empty() && caption.back() == ' ') caption.pop_back();
    state.frm.frmMain.setCaption(text(state, texts::id::kFileNoUnit, {caption, fileName}));
    state.frm.setStatus(text(state, texts::id::kFileFieldsReadOnly, {state.CargarTexto(texts::id::kReadZrk)}));
}

ops::Outcome<> IdentificarZRK(state::State& state) {
    // Whatever comes of it, the form no longer belongs to a unit until a
    // read succeeds: a write must not carry one unit's values into another.
    state.boundUnit.reset();
    params::ParameterMap map = state.MapaParametros;
    {
        ops::OperationScope scope(state.frm, state.progress, state.link, 32);
        try {
            state.link.AbrirCom();
            for (int k = 0; k < 32; ++k) {
                const auto reply = state.link.EnviarComando(link::identificationFrame(k));
                if (reply.Resultado != link::kAck) {
                    // Nothing of the window or the map has changed yet: leave it so.
                    if (state.progress.cancelRequested()) {
                        state.frm.setStatus(text(state, texts::id::kIdentificationCancelled));
                        return ops::End::Cancelled;
                    }
                    state.frm.setStatus(text(state, texts::id::kUnitDoesNotAnswer));
                    // The page is named by its caption in the operator's language;
                    // zrkctl has no page, so it names its port options.
                    const std::string port = std::to_string(state.settings.PuertoSerie);
                    const std::string device = ops::deviceText(state, state.settings.PuertoSerie);
                    showError(state, state.withoutWindow ? text(state, texts::id::kNoUnitOnPortOption, {port, device})
                                                         : text(state, texts::id::kNoUnitOnPort,
                                                                {port, device, state.CargarTexto(texts::id::kSetup)}));
                    return ops::End::NoAnswer;
                }
                map.bytes[static_cast<std::size_t>(k)] = link::replyByte(reply);
                state.frm.setStatus(std::to_string(k));
                state.progress.advance();
            }
        } catch (const platform::PortError& e) {
            return portFailure(state, kReadError, e);
        }
    }
    state.MapaParametros = map;
    applyVisibility(state, map);
    state.frm.setStatus("Ended");
    return ops::End::Done;
}

namespace {

// Reads the in-use addresses of `rows` (every row for a full read), then
// decodes them into the fields; a failed transaction decodes nothing.
ops::Outcome<> readRows(state::State& state, const std::optional<std::vector<int>>& only) {
    state.boundUnit.reset();
    std::vector<int> rows = only ? *only : params::rowAddresses();
    if (only) {
        // The light levels are shown in the units of the unit's own sensor,
        // and the identifier number binds the form to the unit.
        for (int needed : {41, 254})
            if (std::find(rows.begin(), rows.end(), needed) == rows.end()) rows.push_back(needed);
    }
    std::vector<int> addresses;
    for (int a = 0; a < 256; ++a) {
        if (!state.MapaParametros.ComprobarParametro(a)) continue;
        const bool wanted = !only || std::any_of(rows.begin(), rows.end(), [a](int first) {
            return a >= first && a < first + params::rowLength(first);
        });
        if (wanted) addresses.push_back(a);
    }
    params::ParameterImage image{};
    {
        ops::OperationScope scope(state.frm, state.progress, state.link, static_cast<int>(addresses.size()));
        try {
            state.link.AbrirCom();
            for (int a : addresses) {
                const auto reply = state.link.EnviarComando(link::readMemoryFrame(a));
                if (reply.Resultado != link::kAck) {
                    // Decode nothing: zeros for cells never read would show
                    // values the unit does not hold, and a write would store them.
                    if (state.progress.cancelRequested()) {
                        state.frm.setStatus(text(state, texts::id::kReadCancelledNothingChanged));
                        return ops::End::Cancelled;
                    }
                    state.frm.setStatus("Reading Error in data " + std::to_string(a));
                    state.platform.ui.beep();
                    state.link.Pausa(1000);
                    return ops::End::NoAnswer;
                }
                image[static_cast<std::size_t>(a)] = link::replyByte(reply);
                state.frm.setStatus(std::to_string(a));
                state.progress.advance();
            }
        } catch (const platform::PortError& e) {
            return portFailure(state, kReadError, e);
        }
        if (const auto refused = takeRead(state, image, rows, !only); refused != ops::End::Done) return refused;
        // Selecting the changer type on the way reports a pending change;
        // what is shown now is exactly what the unit holds.
        state.frm.setStatus("Ended");
    }
    if (!only && image[252] < 48 && image[253] < 4)
        state.platform.ui.messageBox(state.CargarTexto(texts::id::kFirmwareNeedsOtherProgram),
                                     state.platform.info.title, platform::UserInterface::Icon::Warning);
    state.platform.events.processEvents();
    refreshMarks(state);
    return ops::End::Done;
}

}  // namespace

ops::Outcome<> takeRead(state::State& state, const params::ParameterImage& image, const std::vector<int>& rows,
                        bool fullRead) {
    state.boundUnit.reset();
    const MarksHeld marks(state);
    // The two cells whose values a control can refuse are checked before
    // any field changes, so a bad image leaves the form as it was.
    const int motorTypes = state.frm.ComboTipoMotor.ListCount();
    if (image[50] >= motorTypes || image[61] > 2) {
        const int address = image[50] >= motorTypes ? 50 : 61;
        state.frm.setStatus("Reading Error in data " + std::to_string(address));
        showError(state, std::string(kReadError) + "\n" +
                             text(state, texts::id::kUnitValueFormCannotShow,
                                  {std::to_string(image[address]), params::fieldCaption(state.frm, address),
                                   std::to_string(address)}));
        return ops::End::BadData;
    }
    params::CodecContext context = state.codecs();
    for (int a : params::readDecodeOrder()) {
        if (std::find(rows.begin(), rows.end(), a) == rows.end()) continue;
        params::decodeRow(a, image, context);
        if (a == params::kDecodeYieldAfter) state.platform.events.processEvents();
    }
    // The form now shows this unit: remember the bytes behind each field,
    // and which unit they came from.
    state.loaded.clear();
    state.formFromFile = false;
    params::rememberRows(rows, image, state.frm, state.loaded);
    params::UnitBinding binding{state.MapaParametros, std::nullopt, state.loaded, fullRead};
    if (state.MapaParametros.ComprobarParametro(params::kIdentifierHigh) &&
        state.MapaParametros.ComprobarParametro(params::kIdentifierLow))
        binding.identifier =
            static_cast<std::uint16_t>(image[params::kIdentifierHigh] * 256 + image[params::kIdentifierLow]);
    state.boundUnit = binding;
    endFileView(state);
    return ops::End::Done;
}

ops::Outcome<> LeerZRK(state::State& state) { return readRows(state, std::nullopt); }

ops::Outcome<> readFields(state::State& state, const std::vector<int>& rows) { return readRows(state, rows); }

ops::Outcome<> readUnit(state::State& state) {
    const ops::Outcome<> identified = IdentificarZRK(state);
    if (identified != ops::End::Done) return identified;
    state.frm.setStatus("Reading");
    state.frm.PictureInicio.setVisible(false);
    return LeerZRK(state);
}

}  // namespace zrk::ops
