#include "ops/cell_write.h"

#include <algorithm>
#include <tuple>

#include "form/operation_progress.h"
#include "link/device_link.h"
#include "link/protocol.h"
#include "ops/operation_guards.h"
#include "params/image_layout.h"

namespace zrk::ops {
namespace {

link::TramaComando writeFrame(const CellChange& c) {
    const auto byte = static_cast<std::uint8_t>(c.after);
    return c.table == 0 ? link::writeMemoryFrame(c.address, byte) : link::writeSegmentFrame(c.table, c.address, byte);
}

std::optional<std::uint8_t> readCellOf(link::DeviceLink& link, const CellChange& c) {
    if (c.table == 0) return readCell(link, c.address);
    const auto reply = link.EnviarComando(link::readSegmentFrame(c.table, c.address));
    if (reply.Resultado != link::kAck) return std::nullopt;
    return link::replyByte(reply);
}

bool identifierCell(const CellChange& c) { return c.table == 0 && c.address > params::kLastOfFirstPass; }

int runOf(const CellChange& c) {
    if (c.table > 0) return c.table * 2 + (c.address >= 128 ? 1 : 0);
    return identifierCell(c) ? -1 : -2;
}

}  // namespace

int outcomeRank(CellOutcome outcome) {
    switch (outcome) {
        case CellOutcome::Verified:
            return 0;
        case CellOutcome::WrittenNotVerified:
            return 1;
        case CellOutcome::Unknown:
            return 2;
        case CellOutcome::Failed:
        case CellOutcome::NotSent:
            break;
    }
    return 3;
}

const char* outcomeWord(CellOutcome outcome) {
    switch (outcome) {
        case CellOutcome::Verified:
            return files::kOutcomeVerified;
        case CellOutcome::WrittenNotVerified:
            return files::kOutcomeNotVerified;
        case CellOutcome::Unknown:
            return files::kOutcomeUnknown;
        case CellOutcome::Failed:
        case CellOutcome::NotSent:
            break;
    }
    return files::kOutcomeFailed;
}

bool sameRun(const CellChange& a, const CellChange& b) { return runOf(a) == runOf(b); }

void putInSendingOrder(std::vector<CellChange>& cells) {
    std::stable_sort(cells.begin(), cells.end(), [](const CellChange& a, const CellChange& b) {
        return std::tuple(a.table == 0, a.table, a.address) < std::tuple(b.table == 0, b.table, b.address);
    });
}

CellWriteRun::CellWriteRun(CellWriteList list) : list_(std::move(list)), fates_(list_.cells.size()) {}

CellOutcome CellWriteRun::outcome(std::size_t index) const {
    const CellFate& fate = fates_.at(index);
    if (fate.held) return *fate.held == list_.cells[index].after ? CellOutcome::Verified : CellOutcome::Failed;
    if (fate.acknowledged) return CellOutcome::WrittenNotVerified;
    if (fate.wentOut) return CellOutcome::Unknown;
    return CellOutcome::NotSent;
}

CellOutcome CellWriteRun::outcomeOf(int table, int address) const {
    for (std::size_t i = 0; i < list_.cells.size(); ++i)
        if (list_.cells[i].table == table && list_.cells[i].address == address) return outcome(i);
    return CellOutcome::NotSent;
}

std::vector<std::size_t> CellWriteRun::unanswered() const {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < fates_.size(); ++i)
        if (fates_[i].wentOut && !fates_[i].acknowledged) out.push_back(i);
    return out;
}

bool CellWriteRun::anyWentOut() const {
    return std::any_of(fates_.begin(), fates_.end(), [](const CellFate& f) { return f.wentOut; });
}

void CellWriteRun::run(link::DeviceLink& link, form::OperationProgress& progress, CellWriteView& view) {
    runSteps(link, progress, view);
    if (progress.cancelRequested()) cancelled_ = true;
}

void CellWriteRun::runSteps(link::DeviceLink& link, form::OperationProgress& progress, CellWriteView& view) {
    if (!checkUnit(link, progress)) return;
    send(link, progress, view);
    if (list_.verify && !cancelled_ && !deadAt_) readBack(link, progress, view);
}

bool CellWriteRun::checkUnit(link::DeviceLink& link, form::OperationProgress& progress) {
    if (!list_.unit) return true;
    const auto onLine = readIdentifier(link);
    if (!onLine) {
        unitCheck_ = progress.cancelRequested() ? UnitCheck::Cancelled : UnitCheck::NoAnswer;
        return false;
    }
    progress.advance(2);
    unitFound_ = *onLine;
    unitCheck_ = *onLine == *list_.unit ? UnitCheck::Same : UnitCheck::Other;
    return unitCheck_ == UnitCheck::Same;
}

// After each transaction of a cell: where the silence began, and whether
// the line is now taken to be dead.
void CellWriteRun::note(link::DeviceLink& link, std::size_t index) {
    ++transactions_;
    if (link.silentInRow() == 0)
        silentFrom_.reset();
    else if (!silentFrom_)
        silentFrom_ = index;
    if (link.lineSeemsDead()) deadFrom_ = silentFrom_;
}

bool CellWriteRun::lineStillThere(link::DeviceLink& link, form::OperationProgress& progress) {
    readCell(link, params::kIdentifierHigh);
    ++transactions_;
    if (progress.cancelRequested()) {
        cancelled_ = true;
        return false;
    }
    if (!link.lineSeemsDead()) return true;
    deadAt_ = unanswered().back();
    return false;
}

void CellWriteRun::send(link::DeviceLink& link, form::OperationProgress& progress, CellWriteView& view) {
    const auto& cells = list_.cells;
    bool cut = false;
    for (std::size_t i = 0; i < cells.size();) {
        const CellChange& c = cells[i];
        // The identifier number goes even when a run before it was cut, but
        // not into a line that heard nothing.
        const bool runStart = i == 0 || !sameRun(cells[i - 1], c);
        if (runStart && cut && identifierCell(c) && link.silentInRow() > 0 && !lineStillThere(link, progress)) return;
        if (progress.cancelRequested()) {
            cancelled_ = true;
            return;
        }
        view.sending(c);
        fates_[i].wentOut = true;
        const auto reply = link.EnviarComando(writeFrame(c));
        note(link, i);
        if (reply.Resultado == link::kAck) {
            fates_[i].acknowledged = true;
            view.acknowledged(c);
            ++i;
            continue;
        }
        // A cancel ends the wait as a failure; it is no fault of the line.
        if (progress.cancelRequested()) {
            cancelled_ = true;
            return;
        }
        const bool dead = link.lineSeemsDead();
        view.unanswered(c, dead);
        if (dead) {
            deadAt_ = i;
            return;
        }
        // The pause gives an isolated fault time to pass.
        link.Pausa(1000);
        std::size_t end = i + 1;
        while (end < cells.size() && sameRun(c, cells[end])) ++end;
        view.skipped(static_cast<int>(end - i - 1));
        cut = true;
        i = end;
    }
}

// An answered write proves only that the frame arrived: each cell that went
// out is read back and compared. One whose write went unanswered on a line
// that still answers is read back too: the unit may have taken it.
void CellWriteRun::readBack(link::DeviceLink& link, form::OperationProgress& progress, CellWriteView& view) {
    readingBack_ = true;
    std::vector<std::size_t> toRead;
    for (std::size_t i = 0; i < fates_.size(); ++i)
        if (fates_[i].wentOut) toRead.push_back(i);
    view.verifying(static_cast<int>(toRead.size()));
    for (const std::size_t i : toRead) {
        if (progress.cancelRequested()) {
            cancelled_ = true;
            return;
        }
        const CellChange& c = list_.cells[i];
        const auto held = readCellOf(link, c);
        note(link, i);
        if (progress.cancelRequested()) {
            cancelled_ = true;
            return;
        }
        fates_[i].held = held;
        view.readBack(c, held, fates_[i].acknowledged);
        if (!held && link.lineSeemsDead()) {
            deadAt_ = i;
            return;
        }
    }
}

void runOnPort(CellWriteRun& run, form::FrmMain& frm, form::OperationProgress& progress, link::DeviceLink& link,
               CellWriteView& view) {
    OperationScope scope(frm, progress, link, run.list().plannedTransactions());
    link.AbrirCom();
    run.run(link, progress, view);
}

}  // namespace zrk::ops
