// The one write sequence: the order it sends cells in, what a cell the
// unit does not answer does to its run, and that what it says of each cell
// is what the unit holds, whatever one fault on the line does. Then the
// three operations built on it, each against a write the unit takes
// without answering.
#include "ops/cell_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "files/write_record.h"
#include "ops/parameter_memory.h"
#include "ops/parameter_write.h"
#include "ops/segment_transfer.h"
#include "ops/table_write.h"
#include "ops/undo_write.h"
#include "sim/faults.h"
#include "unit_rig.h"

namespace zrk::test {
namespace {

using ops::CellChange;
using ops::CellOutcome;

int held(sim::DeviceModel& device, const CellChange& c) {
    return c.table == 0 ? device.memory(c.address) : device.segment(c.table, c.address);
}

void put(sim::DeviceModel& device, const CellChange& c, int byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    if (c.table == 0)
        device.setMemory(c.address, b);
    else
        device.setSegment(c.table, c.address, b);
}

// A few cells of the field rows, of the identifier number and of the
// segment tables' halves, each with a new byte, in sending order.
std::vector<CellChange> someCells(std::mt19937& random) {
    std::vector<CellChange> cells;
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const auto add = [&](int table, int address) {
        const bool taken = std::any_of(cells.begin(), cells.end(),
                                       [&](const CellChange& c) { return c.table == table && c.address == address; });
        if (!taken) cells.push_back({address, pick(0, 127), pick(128, 255), table});
    };
    for (int i = pick(1, 6); i > 0; --i) add(0, pick(0, 60));
    if (pick(0, 1) == 1) add(0, 255);
    for (int i = pick(0, 6); i > 0; --i) add(pick(1, 4), pick(0, 1) == 0 ? pick(0, 66) : pick(128, 194));
    ops::putInSendingOrder(cells);
    return cells;
}

std::size_t indexOf(const std::vector<CellChange>& cells, int table, int address) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].table == table && cells[i].address == address) return i;
    return cells.size();
}

TEST(CellWrite, TheSendingOrderKeepsRunsTogetherAndTheIdentifierLast) {
    std::mt19937 random(7);
    for (int n = 0; n < 200; ++n) {
        std::vector<CellChange> cells = someCells(random);
        std::shuffle(cells.begin(), cells.end(), random);
        std::vector<CellChange> sorted = cells;
        ops::putInSendingOrder(sorted);
        ASSERT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), cells.begin(), cells.end()));
        // Each run (a half of a segment table, the fields, the identifier
        // number) is one stretch of the list, and no segment cell follows
        // a cell of the parameter memory.
        for (std::size_t i = 0; i < sorted.size(); ++i)
            for (std::size_t j = i + 2; j < sorted.size(); ++j)
                if (ops::sameRun(sorted[i], sorted[j])) {
                    EXPECT_TRUE(ops::sameRun(sorted[i], sorted[j - 1]));
                }
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            EXPECT_FALSE(sorted[i - 1].table == 0 && sorted[i].table > 0);
            if (sorted[i].table == 0 && sorted[i - 1].table == 0) {
                EXPECT_LT(sorted[i - 1].address, sorted[i].address);
            }
        }
    }
}

// Which cells went out when the write of one cell is lost on the line.
TEST(CellWrite, AnUnansweredCellEndsItsRunAndTheNextRunStillGoes) {
    struct Case {
        const char* name;
        CellChange lost;
        std::vector<CellChange> cells;
        std::vector<bool> wentOut;
    };
    const Case cases[] = {
        {"a segment half",
         {5, 0, 0, 1},
         {{4, 0, 9, 1}, {5, 0, 9, 1}, {6, 0, 9, 1}, {130, 0, 9, 1}, {131, 0, 9, 1}, {7, 0, 9, 2}},
         {true, true, false, true, true, true}},
        {"the fields, then the identifier number",
         {20, 0, 0, 0},
         {{10, 0, 9, 0}, {20, 0, 9, 0}, {30, 0, 9, 0}, {254, 0, 9, 0}, {255, 0, 9, 0}},
         {true, true, false, true, true}},
        {"the identifier number's first cell",
         {254, 0, 0, 0},
         {{10, 0, 9, 0}, {254, 0, 9, 0}, {255, 0, 9, 0}},
         {true, true, false}},
    };
    for (const Case& c : cases) {
        UnitRig rig;
        rig.started.port<FrameHookPort>().onFrame = [&c](const FrameHookPort::Frame& f) {
            const int write =
                c.lost.table == 0 ? sim::DeviceModel::kWriteMemory : ops::kWriteSegmentCommand + c.lost.table;
            return f.command == write && f.parameter1 == c.lost.address;
        };
        auto& state = rig.program().state;
        ops::CellWriteRun run({c.cells, std::nullopt, false});
        ops::CellWriteView view;
        state.link.AbrirCom();
        run.run(state.link, state.progress, view);
        state.link.CerrarCom();
        std::vector<bool> wentOut;
        for (const auto& fate : run.fates()) wentOut.push_back(fate.wentOut);
        EXPECT_EQ(wentOut, c.wentOut) << c.name;
        const std::size_t lost = indexOf(c.cells, c.lost.table, c.lost.address);
        EXPECT_EQ(run.outcome(lost), CellOutcome::Unknown) << c.name << ": sent, never answered";
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            if (!c.wentOut[i]) {
                EXPECT_EQ(run.outcome(i), CellOutcome::NotSent) << c.name;
            }
    }
}

// The property: whatever one fault on one frame does, a cell said to be
// verified holds its new byte, one never sent its old byte, one that failed
// was read back otherwise, and no cell holds a third byte. Nothing goes out
// once the line is taken to be dead.
TEST(CellWrite, WhatItSaysOfEachCellIsWhatTheUnitHolds) {
    const char* const faults[] = {"silent=K",   "flip=K",      "stall=K:2200", "stall=K:6000",       "dead-from=K",
                                  "previous=K", "lose-byte=K", "noise=K:3",    "disconnect-after=K", "duplicate=K:40"};
    std::mt19937 random(11);
    int cases = 0, dead = 0, notVerified = 0;
    for (int n = 0; n < 120; ++n) {
        const std::vector<CellChange> cells = someCells(random);
        const std::string fault = faults[static_cast<std::size_t>(n) % std::size(faults)];
        const auto frame = std::uniform_int_distribution<std::size_t>(1, 2 * cells.size())(random);
        const bool verify = n % 3 != 0;
        UnitRig rig;
        for (const auto& c : cells) put(rig.device(), c, c.before);
        std::string text = fault;
        text.replace(text.find('K'), 1, std::to_string(rig.unit().unit().framesReceived() + frame));
        rig.unit().unit().setFaults(sim::parseFaults({text}));
        auto& state = rig.program().state;
        ops::CellWriteRun run({cells, std::nullopt, verify});
        ops::CellWriteView view;
        try {
            state.link.AbrirCom();
            run.run(state.link, state.progress, view);
        } catch (const platform::PortError&) {
            // The run keeps what it knew up to the error.
        }
        state.link.CerrarCom();
        ++cases;
        const std::string where = text + (verify ? "" : ", no read-back") + ", case " + std::to_string(n);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const CellChange& c = cells[i];
            const int now = held(rig.device(), c);
            EXPECT_TRUE(now == c.before || now == c.after) << where;
            switch (run.outcome(i)) {
                case CellOutcome::Verified:
                    EXPECT_EQ(now, c.after) << where;
                    break;
                case CellOutcome::NotSent:
                    EXPECT_EQ(now, c.before) << where;
                    break;
                case CellOutcome::Failed:
                    ASSERT_TRUE(run.fates()[i].held) << where << ": failed only on what a read-back found";
                    EXPECT_NE(*run.fates()[i].held, c.after) << where;
                    break;
                case CellOutcome::WrittenNotVerified:
                    ++notVerified;
                    EXPECT_TRUE(run.fates()[i].acknowledged) << where;
                    break;
                case CellOutcome::Unknown:
                    EXPECT_TRUE(run.fates()[i].wentOut) << where;
                    break;
            }
        }
        // Dead while sending: nothing after it went out; while reading back:
        // nothing after it was read.
        if (run.deadAt()) {
            ++dead;
            for (std::size_t i = *run.deadAt() + 1; i < cells.size(); ++i)
                EXPECT_FALSE(run.readingBack() ? run.fates()[i].held.has_value() : run.fates()[i].wentOut)
                    << where << ": a transaction on a dead line";
        }
    }
    EXPECT_GT(dead, 0) << "some cases end on a dead line";
    EXPECT_GT(notVerified, 0) << "some cases go without a read-back";
    EXPECT_EQ(cases, 120);
}

// One changed cell written by each operation: its record line is made
// from what the one sequence knows of the cell.
struct OperationCase {
    const char* name;
    CellChange cell;
    std::function<void(UnitRig&)> prepare;  // a read, and for undo the write it undoes
    std::function<ops::End(UnitRig&)> write;
    const char* field;  // the record line of the cell
};

std::vector<OperationCase> operationCases() {
    const auto readAndEdit = [](UnitRig& rig) {
        ASSERT_EQ(ops::readUnit(rig.program().state), ops::End::Done);
        rig.frm().TPWMLed.setText("81");
    };
    return {
        {"a parameter write",
         {49, 80, 81, 0},
         readAndEdit,
         [](UnitRig& rig) {
             return ops::writeUnit(rig.program().state, {true, std::nullopt}).end;
         },
         "TPWMLed"},
        {"undo",
         {49, 81, 80, 0},
         [readAndEdit](UnitRig& rig) {
             readAndEdit(rig);
             ASSERT_EQ(ops::writeUnit(rig.program().state, {true, std::nullopt}), ops::End::Done);
         },
         [](UnitRig& rig) { return ops::undoLastWrite(rig.program().state, {}).end; },
         "TPWMLed"},
        {"a table write",
         {132, 120, 100, 1},
         [](UnitRig& rig) { ASSERT_EQ(ops::CLeerColores_Click(rig.program().state), ops::End::Done); },
         [](UnitRig& rig) {
             rig.program().state.flash.pauta(2, 1) = 100;
             return ops::CEscribirColores_Click(rig.program().state).end;
         },
         "TablaPautas(2)"},
    };
}

// Runs the case, with or without a read-back, with `atWrite` shown the
// frame that writes its cell (true: the frame is lost); the unit must then
// hold the new byte, and the last record line say `outcome` of the cell,
// which it lists for undo to find.
void expectLine(const OperationCase& c, bool verify, const std::function<bool(UnitRig&)>& atWrite, ops::End end,
                const char* outcome) {
    UnitRig rig;
    c.prepare(rig);
    rig.program().state.verifyOverride = verify;
    ASSERT_EQ(held(rig.device(), c.cell), c.cell.before) << c.name;
    const int command = c.cell.table == 0 ? sim::DeviceModel::kWriteMemory : ops::kWriteSegmentCommand + c.cell.table;
    rig.started.port<FrameHookPort>().onFrame = [&](const FrameHookPort::Frame& f) {
        return f.command == command && f.parameter1 == c.cell.address && atWrite(rig);
    };
    EXPECT_EQ(c.write(rig), end) << c.name;
    EXPECT_EQ(held(rig.device(), c.cell), c.cell.after) << c.name << ": the unit took it";
    const auto lines = files::WriteRecord(rig.started.machine.platform.info.dataFolder).read();
    ASSERT_FALSE(lines.empty()) << c.name;
    const auto& line = lines.back();
    EXPECT_EQ(line.field, c.field) << c.name;
    EXPECT_EQ(line.outcome, outcome) << c.name;
    EXPECT_NE(std::find(line.cells.begin(), line.cells.end(), c.cell), line.cells.end()) << c.name;
}

// A write the unit takes while its answer is lost, with no read-back: the
// record says unknown, never failed, for a cell the unit holds as written.
TEST(CellWrite, AWriteTakenWithoutAnAnswerIsLoggedUnknownByEveryOperation) {
    for (const OperationCase& c : operationCases())
        expectLine(
            c, false,
            [&c](UnitRig& rig) {
                put(rig.device(), c.cell, c.cell.after);
                return true;
            },
            ops::End::NoAnswer, files::kOutcomeUnknown);
}

// The port is lost as the unit takes the write: the operation ends on the
// port error, and the record still has the line, unknown.
TEST(CellWrite, APortLostMidWriteStillLeavesTheLine) {
    for (const OperationCase& c : operationCases())
        expectLine(
            c, true,
            [](UnitRig& rig) {
                auto& unit = rig.unit().unit();
                unit.setFaults(sim::parseFaults({"disconnect-after=" + std::to_string(unit.framesReceived() + 1)}));
                return false;
            },
            ops::End::PortError, files::kOutcomeUnknown);
}

// Undo's read-back that gets no answer leaves the cell written, not
// verified: acknowledged, and not shown otherwise.
TEST(CellWrite, AnUndoReadBackWithoutAnAnswerIsWrittenNotVerified) {
    UnitRig rig;
    ASSERT_EQ(ops::readUnit(rig.program().state), ops::End::Done);
    rig.frm().TPWMLed.setText("81");
    ASSERT_EQ(ops::writeUnit(rig.program().state, {true, std::nullopt}), ops::End::Done);
    bool written = false;
    rig.started.port<FrameHookPort>().onFrame = [&](const FrameHookPort::Frame& f) {
        written = written || (f.command == sim::DeviceModel::kWriteMemory && f.parameter1 == 49);
        return written && f.command == sim::DeviceModel::kReadMemory && f.parameter1 == 49;
    };
    EXPECT_EQ(ops::undoLastWrite(rig.program().state, {}), ops::End::NotVerified);
    EXPECT_EQ(rig.device().memory(49), 80);
    const auto lines = files::WriteRecord(rig.started.machine.platform.info.dataFolder).read();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].outcome, files::kOutcomeNotVerified);
    EXPECT_EQ(lines[1].cells, (std::vector<files::WriteRecord::Cell>{{49, 81, 80}}));
}

}  // namespace
}  // namespace zrk::test
