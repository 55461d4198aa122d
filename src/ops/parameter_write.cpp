#include "ops/parameter_write.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "files/write_record.h"
#include "form/field_table.h"
#include "ops/cell_write.h"
#include "ops/change_plan.h"
#include "ops/device_operation.h"
#include "ops/operation_guards.h"
#include "ops/parameter_memory.h"
#include "params/image_layout.h"
#include "params/image_table.h"
#include "params/visibility.h"
#include "state/state.h"
#include "texts/text_ids.h"

namespace zrk::ops {
namespace {

std::string text(state::State& state, int id, std::initializer_list<std::string_view> args = {}) {
    return texts::fill(state.CargarTexto(id), args);
}

// What the unit on the line answered to the check of its identifier number,
// when it was not the form's unit; nothing when it was.
std::optional<ops::Outcome<>> unitRefusal(state::State& state, const CellWriteRun& run, std::uint16_t expected) {
    switch (run.unitCheck()) {
        case UnitCheck::NotAsked:
        case UnitCheck::Same:
            return std::nullopt;
        case UnitCheck::Cancelled:
            state.frm.setStatus(text(state, texts::id::kWriteCancelledNothingWritten));
            return ops::End::Cancelled;
        case UnitCheck::NoAnswer:
            state.frm.setStatus(text(state, texts::id::kNothingWrittenNoAnswer));
            showError(state, std::string(kWriteError) + "\n" + text(state, texts::id::kNothingWrittenNoAnswer));
            return ops::End::NoAnswer;
        case UnitCheck::Other:
            break;
    }
    const std::string found = std::to_string(*run.unitFound()), read = std::to_string(expected);
    state.frm.setStatus(text(state, texts::id::kNothingWrittenOtherUnit, {found, read}));
    // Another unit answers: a retry cannot help, the message says why alone.
    showError(state, text(state, texts::id::kFormHoldsOtherUnit, {found, read}));
    return ops::End::WrongUnit;
}

// Refuses a write before anything is sent.
ops::Outcome<> refuse(state::State& state, ops::End end, const std::string& detail, bool writeError = false) {
    state.frm.setStatus(text(state, texts::id::kNothingWritten));
    // A text the strict reading refuses keeps the write error it has always
    // had; the refusals the tool added say that nothing went out.
    showError(state,
              (writeError ? std::string(kWriteError) : text(state, texts::id::kNothingSentToUnit)) + "\n" + detail);
    return end;
}

// The record comes before the first byte: the log must take the lines and,
// after a full read, the copy of the unit's parameters must be saved. When
// it cannot, the engineer chooses (zrkctl: --no-record); nothing is sent
// before the answer. Returns whether the write is recorded, or the refusal.
std::variant<bool, ops::Outcome<>> prepareRecord(state::State& state, const params::UnitBinding& unit,
                                                 const WriteOptions& options) {
    if (state.platform.info.dataFolder.empty()) return false;
    const files::WriteRecord record(state.platform.info.dataFolder);
    try {
        record.checkLog();
        if (unit.fullRead) {
            const auto copy = options.copy ? *options.copy : record.copyPathFor(unit.name(), std::time(nullptr));
            record.saveCopy(copy, unit.name(), files::unitParameterFile(unit.unit, state.flash));
            state.lastCopyBeforeWrite = copy;
        }
        return true;
    } catch (const files::FileError& e) {
        const std::string question = text(state, texts::id::kRecordCannotBeKept, {e.describe(state.texts)});
        if (state.writeWithoutRecord ||
            state.platform.ui.askDefaultNo(question, text(state, texts::id::kWriteWithoutRecord),
                                           state.platform.info.title))
            return false;
        state.frm.setStatus(text(state, texts::id::kNothingWritten));
        showError(state, e.describe(state.texts) + "\n" + text(state, texts::id::kNothingWrittenNeedsRecord));
        return ops::Outcome<>(ops::End::NotRecorded);
    }
}

// What the window shows while the cells go: the address in the status
// line, a beep once the fields pass address 223 or end, and the bytes a
// read-back found otherwise.
class ParameterWriteView : public CellWriteView {
public:
    explicit ParameterWriteView(state::State& state) : state_(state) {}

    void sending(const CellChange& c) override {
        if (c.address > params::kBeepAfter && c.address <= params::kLastOfFirstPass) beepOnce();
    }
    void acknowledged(const CellChange& c) override {
        state_.frm.setStatus(std::to_string(c.address));
        state_.progress.advance();
    }
    // Once every field went through, the beep the window has always given.
    void fieldsDone(const CellWriteRun& run) {
        for (std::size_t i = 0; i < run.list().cells.size(); ++i)
            if (run.list().cells[i].address <= params::kLastOfFirstPass && !run.fates()[i].acknowledged) return;
        beepOnce();
    }
    void unanswered(const CellChange& c, bool) override {
        state_.frm.setStatus("Reading Error in data " + std::to_string(c.address));
        state_.platform.ui.beep();
    }
    void verifying(int) override { state_.frm.setStatus(text(state_, texts::id::kVerifying)); }
    void readBack(const CellChange& c, std::optional<std::uint8_t> held, bool acknowledged) override {
        const std::string a = std::to_string(c.address), written = std::to_string(c.after);
        if (!held && acknowledged)
            differences.push_back(text(state_, texts::id::kAddressNoAnswerReadBack, {a, written}));
        else if (held && *held != c.after)
            differences.push_back(text(state_, texts::id::kAddressHoldsOther, {a, written, std::to_string(*held)}));
        if (acknowledged) state_.progress.advance();
    }

    std::vector<std::string> differences;

private:
    void beepOnce() {
        if (!beeped_) state_.platform.ui.beep();
        beeped_ = true;
    }
    state::State& state_;
    bool beeped_ = false;
};

// "0-49, 52, 254-255"
std::string addressRanges(std::vector<int> addresses) {
    std::sort(addresses.begin(), addresses.end());
    std::string out;
    for (std::size_t i = 0; i < addresses.size();) {
        std::size_t j = i;
        while (j + 1 < addresses.size() && addresses[j + 1] == addresses[j] + 1) ++j;
        out += (out.empty() ? "" : ", ") + std::to_string(addresses[i]);
        if (j > i) out += "-" + std::to_string(addresses[j]);
        i = j + 1;
    }
    return out;
}

// The first address of the field row that holds `address`; -1 for none.
int rowOfAddress(int address) {
    for (int row : params::rowAddresses())
        if (address >= row && address < row + params::rowLength(row)) return row;
    return -1;
}

// After a write cut short by the line: what the unit is known to hold, cell
// by cell, so the engineer knows what to check.
std::string cellsByOutcome(state::State& state, const CellWriteRun& run) {
    std::array<std::vector<int>, 5> addresses;  // by outcome
    for (std::size_t i = 0; i < run.list().cells.size(); ++i)
        addresses[static_cast<std::size_t>(run.outcome(i))].push_back(run.list().cells[i].address);
    const auto of = [&addresses](CellOutcome o) -> const std::vector<int>& {
        return addresses[static_cast<std::size_t>(o)];
    };
    std::string lines;
    const auto add = [&](int id, CellOutcome o) {
        if (!of(o).empty()) lines += "\n" + text(state, id, {addressRanges(of(o))});
    };
    add(texts::id::kWrittenVerified, CellOutcome::Verified);
    add(texts::id::kWrittenNotVerified, CellOutcome::WrittenNotVerified);
    if (!of(CellOutcome::Unknown).empty()) {
        std::string named;
        for (int a : of(CellOutcome::Unknown)) {
            const int row = rowOfAddress(a);
            named += (named.empty() ? "" : ", ") + std::to_string(a) +
                     (row >= 0 ? " (" + params::fieldCaption(state.frm, row) + ")" : std::string());
        }
        lines += "\n" + text(state, texts::id::kUnknownSentNoAnswer, {named});
    }
    add(texts::id::kWriteFailed, CellOutcome::Failed);
    add(texts::id::kNotSent, CellOutcome::NotSent);
    return lines;
}

// The status line and message at the end of a write that ran.
ops::Outcome<> reportWrite(state::State& state, const CellWriteRun& run, const ParameterWriteView& view) {
    state.platform.events.processEvents();
    bool allTaken = true;
    std::vector<int> unanswered;
    for (std::size_t i = 0; i < run.list().cells.size(); ++i) {
        const CellOutcome outcome = run.outcome(i);
        allTaken = allTaken && (outcome == CellOutcome::Verified || outcome == CellOutcome::WrittenNotVerified ||
                                (outcome == CellOutcome::Failed && run.fates()[i].acknowledged));
    }
    for (const std::size_t i : run.unanswered()) unanswered.push_back(run.list().cells[i].address);
    if (run.deadAt()) {
        const int at = run.list().cells[*run.deadAt()].address;
        const std::string headline = text(state, texts::id::kWriteStoppedLineDead, {std::to_string(at)});
        state.frm.setStatus(headline);
        showError(state,
                  headline + cellsByOutcome(state, run) + "\n" + text(state, texts::id::kReadAgainOnceLineAnswers));
        return {ops::End::NoAnswer, headline};
    }
    if (!allTaken) {
        state.frm.setStatus(text(state, texts::id::kEndedNoAnswerWriting, {addressRanges(unanswered)}));
        return ops::End::NoAnswer;
    }
    const auto& differences = view.differences;
    if (!differences.empty()) {
        std::string list;
        for (const auto& line : differences) list += "\n" + line;
        state.frm.setStatus(text(state, texts::id::kEndedUnitDoesNotHold) + ": " + differences.front() +
                            (differences.size() > 1 ? " ..." : ""));
        showError(state, text(state, texts::id::kEndedUnitDoesNotHold) + list);
        return ops::End::NotVerified;
    }
    state.frm.setStatus("Ended");
    return ops::End::Done;
}

CellOutcome outcomeOfCell(const CellWriteRun& run, const files::WriteRecord::Cell& cell) {
    return run.outcomeOf(0, cell.address);
}

// What the unit is known to hold of a field after the write: every changed
// cell sent and, when read back, found as written.
bool fieldTaken(const ChangePlan& plan, const FieldPlan& f, const CellWriteRun& run) {
    for (const auto& cell : plan.changedCells(f)) {
        const CellOutcome outcome = outcomeOfCell(run, cell);
        if (outcome != CellOutcome::Verified && (run.list().verify || outcome != CellOutcome::WrittenNotVerified))
            return false;
    }
    return true;
}

// One log line per changed field, with the cells it changed, and the worst
// of their outcomes.
void recordWrite(state::State& state, const ChangePlan& plan, const CellWriteRun& run) {
    const files::WriteRecord record(state.platform.info.dataFolder);
    std::vector<files::WriteRecord::Line> lines;
    const std::string now = files::isoLocalTime(std::time(nullptr));
    try {
        const int write = record.nextWrite();
        for (const FieldPlan* f : plan.changes()) {
            const auto cells = plan.changedCells(*f);
            const CellOutcome worst =
                worstOutcome(cells, [&](const files::WriteRecord::Cell& c) { return outcomeOfCell(run, c); });
            lines.push_back({now, plan.unit, f->field, unitValue(state, *f, ValueStyle::Numbers),
                             shownValue(state, f->row, f->afterShown, ValueStyle::Numbers), outcomeWord(worst), cells,
                             write, 0});
        }
        record.append(lines);
    } catch (const files::FileError& e) {
        showError(state, e.describe(state.texts));
    }
}

// The unit now holds the fields it took: they become the new starting point,
// as a read would be, and a field whose text a read would show otherwise
// (4,25 kept as 4,2; "abc" sent as 0) shows what the unit holds.
void rememberWritten(state::State& state, const ChangePlan& plan, const CellWriteRun& run) {
    if (!state.boundUnit) return;
    const MarksHeld marks(state);
    params::ParameterImage after{};
    for (const auto& f : plan.fields) std::copy(f.after.begin(), f.after.end(), after.begin() + f.row);
    params::CodecContext context = state.codecs();
    for (const FieldPlan* f : plan.changes()) {
        if (!fieldTaken(plan, *f, run)) continue;
        if (!params::holdsChoice(f->row) && params::shownState(f->row, state.frm) != f->afterShown)
            params::decodeRow(f->row, after, context);
        const params::LoadedFields::Row row{f->after, f->afterShown};
        state.boundUnit->unit.remember(f->row, row);
        state.loaded.remember(f->row, row);
        // A new identifier number is the unit's from now on.
        if (f->row == params::kIdentifierHigh && state.boundUnit->identifier)
            state.boundUnit->identifier = static_cast<std::uint16_t>(f->after[0] * 256 + f->after[1]);
    }
}

}  // namespace

std::optional<std::filesystem::path> copyBeforeWrite(state::State& state) {
    if (!state.boundUnit || !state.boundUnit->fullRead || state.platform.info.dataFolder.empty()) return std::nullopt;
    return files::WriteRecord(state.platform.info.dataFolder).copyPathFor(state.boundUnit->name(), std::time(nullptr));
}

ops::Outcome<> EscribirZRK(state::State& state, const WriteOptions& options) {
    if (!state.boundUnit) {
        state.frm.setStatus(text(state, texts::id::kNothingWrittenReadFirst));
        showError(state, text(state, texts::id::kNothingWrittenNoSource,
                              {state.CargarTexto(texts::id::kReadZrk), state.CargarTexto(texts::id::kOpen)}));
        return ops::End::NothingToDo;
    }
    const params::UnitBinding unit = *state.boundUnit;
    // The plan is checked whole before the port opens: one bad field must
    // never leave a unit half-written.
    const ChangePlan plan = options.plan ? *options.plan : planWrite(state);
    if (const FieldPlan* refused = plan.refused())
        return refuse(state, ops::End::BadData, refused->refusal, refused->unconvertible);
    CellWriteList list{plan.cellWrites(!options.changedOnly), unit.identifier, state.verifyWrites()};

    bool recorded = false;
    if (!plan.changes().empty()) {
        const auto prepared = prepareRecord(state, unit, options);
        if (const auto* refusal = std::get_if<ops::Outcome<>>(&prepared)) return *refusal;
        recorded = std::get<bool>(prepared);
    }

    CellWriteRun run(std::move(list));
    ParameterWriteView view(state);
    ops::Outcome<> outcome = ops::End::Done;
    try {
        runOnPort(run, state.frm, state.progress, state.link, view);
    } catch (const platform::PortError& e) {
        // Once frames have gone, the engineer learns what the unit holds.
        const std::string held = run.transactions() > 0 ? cellsByOutcome(state, run) + "\n" +
                                                              text(state, texts::id::kReadAgainOnceLineAnswers)
                                                        : std::string();
        outcome = portFailure(state, kWriteError, e, held);
    }
    if (outcome == ops::End::Done) {
        if (unit.identifier)
            if (const auto refused = unitRefusal(state, run, *unit.identifier)) return *refused;
        view.fieldsDone(run);
        if (run.cancelled()) {
            state.frm.setStatus(text(state, texts::id::kWriteCancelledPartly));
            outcome = ops::End::Cancelled;
        }
    }
    if (outcome == ops::End::Done) outcome = reportWrite(state, run, view);
    if (recorded) recordWrite(state, plan, run);
    rememberWritten(state, plan, run);
    refreshMarks(state);
    return outcome;
}

ops::Outcome<> writeUnit(state::State& state, const WriteOptions& options) {
    state.frm.setStatus("Writing");
    return EscribirZRK(state, options);
}

namespace {

// What the fields a file sets show, to put back after a read replaced them.
class OpenedValues {
public:
    explicit OpenedValues(const form::FrmMain& frm) {
        for (int row : params::readDecodeOrder()) {
            if (!params::appliedFromFile(row)) continue;
            std::visit([&](auto control) { values_.emplace_back(row, valueOf(control(frm))); },
                       params::imageRowAt(row).control);
        }
        for (const auto& field : form::fieldTable())
            if (field.companionControl != nullptr)
                companions_.emplace_back(field.companionControl, field.companionControl(frm).Text());
    }
    // In the read's order: the sensor type first, the changer type's
    // handlers before the fields they show.
    void restore(state::State& state) const {
        const MarksHeld marks(state);
        form::FrmMain& frm = state.frm;
        for (const auto& entry : values_)
            std::visit([&](auto control) { setValue(control(frm), entry.second); },
                       params::imageRowAt(entry.first).control);
        for (const auto& [companion, text] : companions_) companion(frm).setText(text);
    }

private:
    static std::string valueOf(const form::TextBox& box) { return box.Text(); }
    static std::string valueOf(const form::ComboBox& list) { return std::to_string(list.ListIndex()); }
    static std::string valueOf(const form::CheckBox& check) { return std::to_string(check.Value()); }
    static void setValue(form::TextBox& box, const std::string& v) { box.setText(v); }
    static void setValue(form::ComboBox& list, const std::string& v) { list.setListIndex(std::stoi(v)); }
    static void setValue(form::CheckBox& check, const std::string& v) { check.setValue(std::stoi(v)); }

    std::vector<std::pair<int, std::string>> values_;
    // The sensor readings beside the light levels: a read fills them, a file does not.
    std::vector<std::pair<form::FieldAccess<form::TextBox>, std::string>> companions_;
};

// Write with a parameter file opened before any read: the unit on the line
// is read first, which binds the form to it, and the file's values are put
// back over what the read showed, so the plan is the file against this unit
// (as zrkctl write does it).
ops::Outcome<> bindKeepingTheOpenedFile(state::State& state) {
    const OpenedValues opened(state.frm);
    const params::LoadedFields openedCells = state.loaded;
    const auto read = readUnit(state);
    if (read != ops::End::Done) return read;
    opened.restore(state);
    for (const auto& [row, cells] : openedCells.rows()) state.loaded.remember(row, cells);
    state.formFromFile = true;
    refreshMarks(state);
    return ops::End::Done;
}

}  // namespace

ops::Outcome<> confirmedWrite(state::State& state) {
    if (!state.boundUnit && state.formFromFile) {
        const auto bound = bindKeepingTheOpenedFile(state);
        if (bound != ops::End::Done) return bound;
    }
    const bool ask = state.platform.store.value("ZRK", "Write", "Confirm") != std::optional<std::string>("false");
    if (!state.boundUnit) return writeUnit(state);
    const ChangePlan plan = planWrite(state);
    // A refused field is reported by the write; there is nothing to confirm then.
    if (!ask || plan.refused() != nullptr) return writeUnit(state, {false, std::nullopt, &plan});
    const auto changes = changeLines(state, plan, ValueStyle::People);
    const auto copy = changes.empty() ? std::nullopt : copyBeforeWrite(state);
    std::string details;
    for (const auto& c : changes)
        details +=
            c.caption + ": " + c.unitValue + " \u2192 " + c.newValue + (c.unit.empty() ? "" : " " + c.unit) + "\n";
    if (copy) details += "\n" + text(state, texts::id::kCopySavedFirst, {copy->string()});
    if (!state.platform.ui.confirm(
            state.CargarTexto(changes.empty() ? texts::id::kNoFieldDiffers : texts::id::kWriteTheseChanges), details,
            state.platform.info.title)) {
        state.frm.setStatus(state.CargarTexto(texts::id::kNothingWrittenCancelled));
        return ops::End::Cancelled;
    }
    return writeUnit(state, {false, copy, &plan});
}

}  // namespace zrk::ops
