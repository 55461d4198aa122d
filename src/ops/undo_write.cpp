#include "ops/undo_write.h"

#include <algorithm>
#include <ctime>
#include <string_view>

#include "files/write_record.h"
#include "link/protocol.h"
#include "ops/change_plan.h"
#include "ops/device_operation.h"
#include "ops/logged_change.h"
#include "ops/operation_guards.h"
#include "ops/table_plan.h"
#include "params/image_layout.h"
#include "params/visibility.h"
#include "state/state.h"
#include "texts/text_ids.h"

namespace zrk::ops {
namespace {

using Line = files::WriteRecord::Line;

std::string text(state::State& state, int id, std::initializer_list<std::string_view> args = {}) {
    return texts::fill(state.CargarTexto(id), args);
}

// A transaction without an answer, or cancelled, before anything was sent.
ops::Outcome<> noAnswer(state::State& state, bool cancelled) {
    if (cancelled) {
        state.frm.setStatus(text(state, texts::id::kNothingPutBackCancelled));
        return ops::End::Cancelled;
    }
    state.frm.setStatus(text(state, texts::id::kNothingPutBackNoAnswer));
    showError(state, std::string(kWriteError) + "\n" + text(state, texts::id::kNothingPutBackNoAnswer));
    return ops::End::NoAnswer;
}

// Another unit answers: a retry cannot help, the message says why alone.
ops::Outcome<> otherUnit(state::State& state, int found, int logged) {
    const std::string message =
        text(state, texts::id::kNothingPutBackOtherUnit, {std::to_string(found), std::to_string(logged)});
    state.frm.setStatus(message);
    showError(state, message);
    return ops::End::WrongUnit;
}

// Whether the unit on the line carries the number the plan expects; reads
// cells 254 and 255 and keeps what they hold in the plan. Nothing: it does.
std::optional<ops::Outcome<>> checkUnit(state::State& state, UndoPlan& plan) {
    const auto expected = plan.identifierNow();
    if (!expected) return std::nullopt;
    const auto onLine = ops::readIdentifier(state.link);
    if (!onLine) return noAnswer(state, state.progress.cancelRequested());
    state.progress.advance(2);
    for (auto& field : plan.fields)
        for (auto& cell : field.cells) {
            if (cell.table == 0 && cell.address == 254) cell.held = static_cast<std::uint8_t>(*onLine >> 8);
            if (cell.table == 0 && cell.address == 255) cell.held = static_cast<std::uint8_t>(*onLine & 0xFF);
        }
    if (*onLine == *expected) return std::nullopt;
    return otherUnit(state, *onLine, *expected);
}

std::optional<int> number(const std::string& text) {
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(text);
}

std::string recentText(state::State& state, const std::optional<std::string>& unit) {
    const auto writes = recentWrites(state, unit, 10);
    if (writes.empty()) return {};
    std::string list =
        unit ? text(state, texts::id::kRecentWritesUnit, {*unit}) : state.CargarTexto(texts::id::kRecentWrites);
    for (const auto& w : writes) {
        std::string captions;
        for (const auto& c : w.captions) captions += (captions.empty() ? "" : ", ") + c;
        list += "\n" + w.time + "  " + (unit ? "" : w.unit + "  ") + captions + "  (" + w.outcome +
                (w.undoes > 0 ? "; " + text(state, texts::id::kUndoOf, {std::to_string(w.undoes)}) : "") + ")";
    }
    return list;
}

std::optional<int> readUndoCell(link::DeviceLink& link, const UndoCell& cell) {
    if (cell.table == 0) return ops::readCell(link, cell.address);
    const auto reply = link.EnviarComando(link::readSegmentFrame(cell.table, cell.address));
    if (reply.Resultado != link::kAck) return std::nullopt;
    return link::replyByte(reply);
}

// What the window shows while the cells go back.
class UndoView : public CellWriteView {
public:
    explicit UndoView(state::State& state) : state_(state) {}
    void acknowledged(const CellChange&) override { state_.progress.advance(); }
    void unanswered(const CellChange& c, bool) override {
        state_.platform.ui.beep();
        if (firstUnanswered.empty()) firstUnanswered = cellName(c);
    }
    void verifying(int) override { state_.frm.setStatus(text(state_, texts::id::kVerifying)); }
    void readBack(const CellChange& c, std::optional<std::uint8_t> held, bool acknowledged) override {
        const std::string a = cellName(c), back = std::to_string(c.after);
        if (!held && acknowledged)
            differences.push_back(text(state_, texts::id::kAddressNoAnswerReadBack, {a, back}));
        else if (held && *held != c.after)
            differences.push_back(text(state_, texts::id::kAddressHoldsOther, {a, back, std::to_string(*held)}));
        state_.progress.advance();
    }

    std::string firstUnanswered;
    std::vector<std::string> differences;

private:
    static std::string cellName(const CellChange& c) { return UndoCell{c.address, 0, 0, {}, c.table}.name(); }
    state::State& state_;
};

// The status line and message at the end of an undo that ran.
ops::Outcome<> reportUndo(state::State& state, const UndoView& view) {
    if (!view.firstUnanswered.empty()) {
        const std::string message = text(state, texts::id::kEndedNoAnswerWriting, {view.firstUnanswered});
        state.frm.setStatus(message);
        showError(state, message);
        return ops::End::NoAnswer;
    }
    if (!view.differences.empty()) {
        std::string list;
        for (const auto& line : view.differences) list += "\n" + line;
        state.frm.setStatus(text(state, texts::id::kEndedUnitDoesNotHold) + ": " + view.differences.front() +
                            (view.differences.size() > 1 ? " ..." : ""));
        showError(state, text(state, texts::id::kEndedUnitDoesNotHold) + list);
        return ops::End::NotVerified;
    }
    state.frm.setStatus(state.CargarTexto(texts::id::kUndone));
    return ops::End::Done;
}

// One line per field put back, with the bytes this undo changes, so that it
// can be undone in turn, and the worst of their outcomes.
void recordUndo(state::State& state, const files::WriteRecord& record, const UndoPlan& plan, const std::string& unitNow,
                const CellWriteRun& run) {
    std::vector<Line> lines;
    const std::string now = files::isoLocalTime(std::time(nullptr));
    try {
        const int write = record.nextWrite();
        for (const auto& field : plan.fields) {
            Line line{now, unitNow, field.field, field.wrote, field.back, {}, {}, write, plan.write};
            for (const auto& cell : field.cells)
                for (const CellChange& sent : run.list().cells)
                    if (sent.table == cell.table && sent.address == cell.address) line.cells.push_back(sent);
            if (line.cells.empty()) continue;
            line.outcome = outcomeWord(
                worstOutcome(line.cells, [&](const CellChange& c) { return run.outcomeOf(c.table, c.address); }));
            lines.push_back(std::move(line));
        }
        record.append(lines);
    } catch (const files::FileError& e) {
        showError(state, e.describe(state.texts));
    }
}

// Names each cell changed since the undone write; nothing is sent.
ops::Outcome<> refuseChangedSince(state::State& state, const UndoPlan& plan) {
    std::string list;
    for (const auto& field : plan.fields)
        for (const auto& cell : field.cells)
            if (cell.changedSince())
                list +=
                    "\n" + text(state, texts::id::kAddressChangedSince,
                                {cell.name(), field.caption, std::to_string(*cell.held), std::to_string(cell.after)});
    state.frm.setStatus(state.CargarTexto(texts::id::kNothingPutBackChanged));
    showError(state, state.CargarTexto(texts::id::kNothingPutBackChanged) + list);
    return {ops::End::NotVerified, state.CargarTexto(texts::id::kNothingPutBackChanged)};
}

// After cells of `unit` went back: the form no longer shows what this unit
// holds, and a write from it would send the undone values again, so it asks
// for a read first; the same for the table a table write is planned against.
void forgetUnit(state::State& state, const std::string& unit) {
    const auto id = number(unit);
    if (!id) return;
    if (state.boundUnit && state.boundUnit->identifier && *state.boundUnit->identifier == *id) {
        state.boundUnit.reset();
        refreshMarks(state);
    }
    if (state.flashOfUnit && state.flashOfUnit->identifier == *id) state.flashOfUnit.reset();
}

}  // namespace

std::string UndoCell::name() const {
    return (table > 0 ? std::to_string(table) + "/" : std::string()) + std::to_string(address);
}

bool UndoPlan::changedSince() const {
    for (const auto& field : fields)
        for (const auto& cell : field.cells)
            if (cell.changedSince()) return true;
    return false;
}

std::vector<CellChange> UndoPlan::toSend(bool force) const {
    std::vector<CellChange> cells;
    for (const auto& field : fields)
        for (const auto& cell : field.cells)
            if (!cell.restored() && (force || !cell.changedSince()))
                cells.push_back({cell.address, *cell.held, cell.before, cell.table});
    putInSendingOrder(cells);
    return cells;
}

std::optional<int> UndoPlan::identifierNow() const {
    auto id = number(unit);
    if (!id) return std::nullopt;
    for (const auto& field : fields)
        for (const auto& cell : field.cells) {
            if (cell.table == 0 && cell.address == 254) id = cell.after * 256 + *id % 256;
            if (cell.table == 0 && cell.address == 255) id = *id / 256 * 256 + cell.after;
        }
    return id;
}

ops::Outcome<UndoPlan> planUndo(state::State& state, const std::optional<std::string>& unit) {
    const files::WriteRecord record(state.platform.info.dataFolder);
    const std::vector<Line> lines = state.platform.info.dataFolder.empty() ? std::vector<Line>{} : record.read();
    const Line* last = nullptr;
    for (const auto& line : lines)
        if (!unit || line.unit == *unit) last = &line;
    if (last == nullptr) {
        const std::string message =
            unit ? text(state, texts::id::kNothingToUndoOfUnit, {*unit}) : state.CargarTexto(texts::id::kNothingToUndo);
        state.frm.setStatus(message);
        return {ops::End::NothingToDo, message};
    }
    if (last->write == 0) {
        const std::string message =
            text(state, texts::id::kLastWriteWithoutBytes,
                 {last->time, last->unit, (state.platform.info.dataFolder / "before-write").string()});
        state.frm.setStatus(state.CargarTexto(texts::id::kNothingPutBack));
        return {ops::End::NothingToDo, message};
    }
    UndoPlan plan;
    plan.write = last->write;
    plan.unit = last->unit;
    plan.time = last->time;
    for (const auto& line : lines) {
        if (line.write != plan.write || line.unit != plan.unit) continue;
        UndoField field{line.field, loggedCaption(state, line.field), line.written, line.unitValue, {}};
        for (const auto& c : line.cells) field.cells.push_back({c.address, c.before, c.after, std::nullopt, c.table});
        plan.fields.push_back(std::move(field));
    }
    return {ops::End::Done, {}, plan};
}

ops::Outcome<> readUndoCells(state::State& state, UndoPlan& plan) {
    int cells = 0;
    for (const auto& field : plan.fields) cells += static_cast<int>(field.cells.size());
    ops::OperationScope scope(state.frm, state.progress, state.link, 2 + cells);
    try {
        state.link.AbrirCom();
        if (const auto refused = checkUnit(state, plan)) return *refused;
        for (auto& field : plan.fields)
            for (auto& cell : field.cells) {
                if (cell.held) continue;
                const auto held = readUndoCell(state.link, cell);
                if (!held) return noAnswer(state, state.progress.cancelRequested());
                cell.held = *held;
                state.progress.advance();
            }
    } catch (const platform::PortError& e) {
        return portFailure(state, kWriteError, e);
    }
    plan.cellsRead = true;
    return ops::End::Done;
}

ops::Outcome<> applyUndo(state::State& state, UndoPlan& plan, const UndoOptions& options) {
    // The record comes before the first byte, as for any write.
    const files::WriteRecord record(state.platform.info.dataFolder);
    bool recorded = !state.platform.info.dataFolder.empty();
    if (recorded) {
        try {
            record.checkLog();
        } catch (const files::FileError& e) {
            if (!options.withoutRecord) {
                state.frm.setStatus(state.CargarTexto(texts::id::kNothingPutBack));
                showError(state, state.CargarTexto(texts::id::kNothingSentToUnit) + "\n" + e.describe(state.texts));
                return {ops::End::NotRecorded, e.describe(state.texts)};
            }
            recorded = false;
        }
    }
    if (!plan.cellsRead)
        if (const auto read = readUndoCells(state, plan); !read.done()) return read;
    if (plan.changedSince() && !options.force) return refuseChangedSince(state, plan);
    std::vector<CellChange> cells = plan.toSend(options.force);
    if (cells.empty()) {
        state.frm.setStatus(state.CargarTexto(texts::id::kNothingToPutBack));
        return ops::End::Done;
    }
    const auto expected = plan.identifierNow();
    const std::string unitNow = expected ? std::to_string(*expected) : plan.unit;

    // The port was closed since the cells were read: the unit on the line
    // may be another one now, and is checked again.
    CellWriteList list{std::move(cells), std::nullopt, state.verifyWrites()};
    if (expected) list.unit = static_cast<std::uint16_t>(*expected);
    CellWriteRun run(std::move(list));
    UndoView view(state);
    state.frm.setStatus(state.CargarTexto(texts::id::kPuttingBack));
    ops::Outcome<> outcome = ops::End::Done;
    try {
        runOnPort(run, state.frm, state.progress, state.link, view);
    } catch (const platform::PortError& e) {
        outcome = portFailure(state, kWriteError, e);
    }
    if (outcome == ops::End::Done) {
        if (run.unitCheck() == UnitCheck::NoAnswer || run.unitCheck() == UnitCheck::Cancelled)
            return noAnswer(state, run.unitCheck() == UnitCheck::Cancelled);
        if (run.unitCheck() == UnitCheck::Other) return otherUnit(state, *run.unitFound(), *expected);
        if (run.cancelled()) {
            state.frm.setStatus(state.CargarTexto(run.anyWentOut() ? texts::id::kUndoCancelledPartly
                                                                   : texts::id::kNothingPutBackCancelled));
            outcome = ops::End::Cancelled;
        }
    }
    if (outcome == ops::End::Done) outcome = reportUndo(state, view);
    if (recorded && run.anyWentOut()) recordUndo(state, record, plan, unitNow, run);
    if (run.anyWentOut()) forgetUnit(state, unitNow);
    return outcome;
}

ops::Outcome<UndoPlan> undoLastWrite(state::State& state, const UndoOptions& options) {
    auto planned = planUndo(state, options.unit);
    if (!planned.done()) return planned;
    UndoPlan& plan = planned.payload;
    if (const auto read = readUndoCells(state, plan); !read.done()) return {read.end, read.message, plan};
    if (options.dryRun) return {ops::End::Done, {}, plan};
    const auto applied = applyUndo(state, plan, options);
    return {applied.end, applied.message, plan};
}

std::vector<WriteSummary> recentWrites(state::State& state, const std::optional<std::string>& unit, int count) {
    std::vector<WriteSummary> out;
    if (state.platform.info.dataFolder.empty()) return out;
    const auto lines = files::WriteRecord(state.platform.info.dataFolder).read();
    std::vector<std::string> worst;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (unit && it->unit != *unit) continue;
        // Older lines carry no write number: those of one second and unit
        // are one write.
        const bool same =
            !out.empty() && out.back().unit == it->unit &&
            (it->write > 0 ? out.back().write == it->write : out.back().write == 0 && out.back().time == it->time);
        if (!same) {
            if (static_cast<int>(out.size()) == count) break;
            out.push_back({it->write, it->time, it->unit, {}, {}, it->undoes});
            worst.push_back(it->outcome);
        }
        out.back().captions.insert(out.back().captions.begin(), loggedCaption(state, it->field));
        if (files::outcomeRank(it->outcome) > files::outcomeRank(worst.back())) worst.back() = it->outcome;
    }
    for (std::size_t i = 0; i < out.size(); ++i) out[i].outcome = outcomeText(state, worst[i]);
    return out;
}

ops::Outcome<> confirmedUndo(state::State& state) {
    std::optional<std::string> unit;
    if (state.boundUnit && state.boundUnit->identifier) unit = std::to_string(*state.boundUnit->identifier);
    const std::string recent = recentText(state, unit);
    auto planned = planUndo(state, unit);
    if (!planned.done()) {
        state.platform.ui.messageBox(planned.message + (recent.empty() ? "" : "\n\n" + recent),
                                     state.platform.info.title, platform::UserInterface::Icon::Information);
        return planned.end;
    }
    UndoPlan& plan = planned.payload;
    if (const auto read = readUndoCells(state, plan); !read.done()) return read;
    // Refused, or nothing to send: said without a question.
    if (plan.changedSince() || plan.toSend(false).empty()) return applyUndo(state, plan, {});

    std::string details;
    for (const auto& field : plan.fields) {
        std::string cells;
        for (const auto& c : field.cells)
            cells += (cells.empty() ? "" : ", ") + text(state, texts::id::kAddressChange,
                                                        {c.name(), std::to_string(*c.held), std::to_string(c.before)});
        details += field.caption + ": " + field.wrote + " \u2192 " + field.back + " (" + cells + ")\n";
    }
    if (!recent.empty()) details += "\n" + recent;
    if (!state.platform.ui.confirm(text(state, texts::id::kPutBackQuestion, {plan.unit, plan.time}), details,
                                   state.platform.info.title)) {
        state.frm.setStatus(state.CargarTexto(texts::id::kNothingPutBackCancelled));
        return ops::End::Cancelled;
    }
    UndoOptions options;
    options.unit = unit;
    if (!state.platform.info.dataFolder.empty()) {
        try {
            files::WriteRecord(state.platform.info.dataFolder).checkLog();
        } catch (const files::FileError& e) {
            if (!state.platform.ui.askDefaultNo(text(state, texts::id::kUndoWithoutRecord, {e.describe(state.texts)}),
                                                {}, state.platform.info.title)) {
                state.frm.setStatus(state.CargarTexto(texts::id::kNothingPutBack));
                return {ops::End::NotRecorded, e.describe(state.texts)};
            }
            options.withoutRecord = true;
        }
    }
    return applyUndo(state, plan, options);
}

}  // namespace zrk::ops
