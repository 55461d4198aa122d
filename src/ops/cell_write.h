#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "files/write_record.h"

namespace zrk::link {
class DeviceLink;
}
namespace zrk::form {
class FrmMain;
class OperationProgress;
}  // namespace zrk::form

namespace zrk::ops {

// The one sequence by which the tool changes cells of the unit: parameter
// writes, table writes and undo each build a list and hand it over. The
// list is whole before the first cell goes, so it can be put down first.

// One cell to write: of the parameter memory (table 0) or of segment table
// 1 to 4 (address: the offset), the byte it held and the byte it gets.
using CellChange = files::WriteRecord::Cell;

// What became of one cell, as far as the tool knows.
enum class CellOutcome { Verified, WrittenNotVerified, Unknown, Failed, NotSent };

// Worse outcomes rank higher; a cell never sent ranks as failed.
int outcomeRank(CellOutcome outcome);
// The record's word: a cell never sent is a change that failed.
const char* outcomeWord(CellOutcome outcome);
// The worst outcome of `cells` in `outcomeOf`; verified for none.
template <typename Cells, typename OutcomeOf>
CellOutcome worstOutcome(const Cells& cells, OutcomeOf&& outcomeOf) {
    CellOutcome worst = CellOutcome::Verified;
    for (const auto& cell : cells)
        if (const CellOutcome o = outcomeOf(cell); outcomeRank(o) > outcomeRank(worst)) worst = o;
    return worst;
}

// Cells a write the unit does not answer ends together; the next run still
// goes. A segment table's half is a run; the parameter memory is two: the
// fields, then the identifier number.
bool sameRun(const CellChange& a, const CellChange& b);
// The order the unit needs: the segment tables first, then the parameter
// memory in rising order, so the identifier number goes last: until then
// the unit answers to the number checked.
void putInSendingOrder(std::vector<CellChange>& cells);

// What the operation shows while the cells go; the sequence decides what
// goes out and when. Every hook does nothing unless overridden.
class CellWriteView {
public:
    virtual ~CellWriteView() = default;
    virtual void sending(const CellChange&) {}
    virtual void acknowledged(const CellChange&) {}
    // A write went unanswered (not cancelled): the error step. `dead`: the
    // line seems dead and nothing more goes out.
    virtual void unanswered(const CellChange&, bool /*dead*/) {}
    // After the pause, the rest of the unanswered cell's run is left out.
    virtual void skipped(int /*cells*/) {}
    // The read-back starts with `cells` to read.
    virtual void verifying(int /*cells*/) {}
    virtual void readBack(const CellChange&, std::optional<std::uint8_t> /*held*/, bool /*acknowledged*/) {}
};

// The list, known whole before anything is sent.
struct CellWriteList {
    std::vector<CellChange> cells;  // in sending order
    // The number the unit on the line must carry (cells 254 and 255); none:
    // not checked.
    std::optional<std::uint16_t> unit;
    bool verify = true;  // read back every cell that went out

    // The transactions the progress bar counts: the check, each write and
    // each read-back.
    int plannedTransactions() const { return (unit ? 2 : 0) + static_cast<int>(cells.size()) * (verify ? 2 : 1); }
};

// How the check of the unit on the line ended.
enum class UnitCheck { NotAsked, Same, Other, NoAnswer, Cancelled };

// Where one cell of the list got to.
struct CellFate {
    bool wentOut = false;  // its frame was sent, answered or not
    bool acknowledged = false;
    std::optional<std::uint8_t> held;  // what an answered read-back found
};

// One write of a list: run once. A port error passes to the caller, and the
// run keeps what it knew up to it (the cell then in flight went out).
class CellWriteRun {
public:
    explicit CellWriteRun(CellWriteList list);

    // Checks the unit, sends each cell, then reads back each one that went
    // out. A write the unit does not answer ends its run after a pause; a
    // dead line (two transactions in a row without a byte) or a cancel ends
    // everything, and nothing more is sent. A cancel asked for at any point
    // is kept in cancelled(), which outlives the progress bar.
    void run(link::DeviceLink& link, form::OperationProgress& progress, CellWriteView& view);

    const CellWriteList& list() const { return list_; }
    const std::vector<CellFate>& fates() const { return fates_; }
    // Verified only after a read-back that matched; written, not verified
    // when acknowledged and not read back; unknown when sent without an
    // answer; failed when a read-back found another byte.
    CellOutcome outcome(std::size_t index) const;
    // The same by cell; NotSent for a cell not on the list.
    CellOutcome outcomeOf(int table, int address) const;

    UnitCheck unitCheck() const { return unitCheck_; }
    std::optional<std::uint16_t> unitFound() const { return unitFound_; }
    bool cancelled() const { return cancelled_; }
    bool readingBack() const { return readingBack_; }
    // The cell at which the line went dead, and the cell of the first of the
    // silent transactions before it.
    std::optional<std::size_t> deadAt() const { return deadAt_; }
    std::optional<std::size_t> deadFrom() const { return deadFrom_; }
    int transactions() const { return transactions_; }
    // Sent and not acknowledged.
    std::vector<std::size_t> unanswered() const;
    // Whether any cell went out: the unit may have changed.
    bool anyWentOut() const;

private:
    bool checkUnit(link::DeviceLink& link, form::OperationProgress& progress);
    void send(link::DeviceLink& link, form::OperationProgress& progress, CellWriteView& view);
    void readBack(link::DeviceLink& link, form::OperationProgress& progress, CellWriteView& view);
    // Before the identifier number goes after a run was cut: a read asks
    // whether the line is still there. False when it is not.
    bool lineStillThere(link::DeviceLink& link, form::OperationProgress& progress);
    void note(link::DeviceLink& link, std::size_t index);

    void runSteps(link::DeviceLink& link, form::OperationProgress& progress, CellWriteView& view);

    CellWriteList list_;
    std::vector<CellFate> fates_;
    UnitCheck unitCheck_ = UnitCheck::NotAsked;
    std::optional<std::uint16_t> unitFound_;
    bool cancelled_ = false;
    bool readingBack_ = false;
    std::optional<std::size_t> deadAt_, silentFrom_, deadFrom_;
    int transactions_ = 0;
};

// The run as a device operation of the window: the buttons off, the
// progress bar on, the port opened for it and closed after, whatever ends
// it. A port error passes to the caller; the run keeps what it knew.
void runOnPort(CellWriteRun& run, form::FrmMain& frm, form::OperationProgress& progress, link::DeviceLink& link,
               CellWriteView& view);

}  // namespace zrk::ops
