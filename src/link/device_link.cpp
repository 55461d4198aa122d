#include "link/device_link.h"

#include <algorithm>

#include "texts/text_ids.h"
#include "texts/texts.h"

namespace zrk::link {

namespace {

// "%1" and "%2" of a text from the table.
std::string withNumbers(std::string text, int first, int second = 0) {
    const auto fillOne = [&](const std::string& mark, int value) {
        const auto at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), std::to_string(value));
    };
    fillOne("%1", first);
    fillOne("%2", second);
    return text;
}

}  // namespace

DeviceLink::DeviceLink(platform::SerialPort& port, platform::EventLoop& events, platform::Clock& clock,
                       StatusLine status)
    : port_(port), events_(events), clock_(clock), status_(std::move(status)) {}

void DeviceLink::AbrirCom() {
    if (port_.isOpen()) return;
    port_.setDtrEnabled(true);
    port_.open();
    portOpened();
    // A dead line is judged within one opening: the cable may be back.
    silentInRow_ = 0;
}

void DeviceLink::CerrarCom() {
    if (port_.isOpen()) port_.close();
}

void DeviceLink::portOpened() {
    if (port_.portNumber() == habitsPort_) return;
    habits_.forgetAll();
    habitsPort_ = port_.portNumber();
}

void DeviceLink::Pausa(std::int32_t n) {
    if (n <= 0 || ContadorPausa == 0) return;
    clock_.pauseUntil(clock_.now() + n / 1000.0);
}

void DeviceLink::trailingPause() {
    // Pausa(20), with the observers told how long the line rests.
    if (ContadorPausa == 0) return;
    const double until = clock_.now() + 20 / 1000.0;
    if (!observers_.empty()) {
        const auto observers = observers_;
        for (LineObserver* observer : observers) observer->lineIdle(until);
    }
    clock_.pauseUntil(until);
}

void DeviceLink::addObserver(LineObserver* observer) {
    if (observer != nullptr && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void DeviceLink::removeObserver(LineObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

const texts::TextTable& DeviceLink::meaningTable() const {
    static const texts::TextTable english(texts::Language::English);
    return meaningTexts != nullptr ? *meaningTexts : english;
}

void DeviceLink::notify(LineEventKind kind, std::vector<std::uint8_t> bytes, int attempt, std::string meaning,
                        bool malformed, bool refused, std::optional<double> time, ReplyNote note) {
    LineEvent event;
    event.kind = kind;
    event.time = time ? *time : clock_.now();
    event.bytes = std::move(bytes);
    event.attempt = attempt;
    event.meaning = std::move(meaning);
    event.malformed = malformed;
    event.refused = refused;
    event.note = note;
    event.command = command_;
    // An observer may detach itself (a window closing) while it is told.
    const auto observers = observers_;
    for (LineObserver* observer : observers) observer->lineEvent(event);
}

RespuestaComando DeviceLink::EnviarComando(const TramaComando& trama) {
    ++counters_.transactions;
    heard_ = false;
    command_ = trama.Comando;
    RespuestaComando result;
    const auto frame = frameBytes(trama);
    // Replies this transaction refused for breaking a habit: if all three
    // attempts bring one broken alike, that is the unit's own way.
    std::vector<BrokenReply> broken;
    int remaining = kAttempts;
    for (int attempt = 1; remaining > 0; ++attempt) {
        if (attempt > 1) ++counters_.retries;
        discardStale(attempt);
        for (std::size_t i = 0; i < frame.size(); ++i) {
            port_.writeByte(frame[i]);
            if (i + 1 < frame.size()) Pausa(1);
        }
        habits_.asked(frame);
        if (!observers_.empty())
            notify(LineEventKind::Sent, {frame.begin(), frame.end()}, attempt, commandMeaning(meaningTable(), frame));

        std::vector<std::uint8_t> reply;
        bool adopted = false;
        Outcome outcome = awaitReply(result, frame, attempt, broken, reply, adopted);
        if (outcome == Outcome::Taken) {
            try {
                trailingPause();
                // Bytes that came after the reply are its tail or a second
                // reply: deal with them now, before the caller may close and
                // reopen the port and lose track of them.
                outcome = settleAfterReply(frame, attempt, broken, reply, adopted);
            } catch (const platform::PortError&) {
                // The reply is in whole; a line lost after it is the next
                // transaction's to report, with the port already closed.
            }
        }
        switch (outcome) {
            case Outcome::Taken:
                // Learnt only now: a reply refused for a second one teaches nothing.
                habits_.learn(frame, std::span(reply.data(), kFrameLength));
                endTransaction();
                return result;
            case Outcome::Cancelled:
                result = RespuestaComando{};
                result.Resultado = kNak;
                return result;
            case Outcome::NoReply:
            case Outcome::Refused:
                result = RespuestaComando{};
                result.Resultado = kNak;
                --remaining;
                status_("Error R " + signedNumber(kAttempts - remaining));
                // The unit may still be answering this attempt: let it finish
                // before anything else goes out.
                waitForQuietLine(attempt);
                break;
        }
        Pausa(20);
    }
    endTransaction();
    return result;
}

void DeviceLink::endTransaction() {
    if (heard_) {
        silentInRow_ = 0;
        return;
    }
    ++silentInRow_;
    // Not a byte in three attempts: the cable may have been pulled and
    // another unit plugged in, which must show its ways afresh.
    habits_.forgetAll();
}

std::vector<std::uint8_t> DeviceLink::readInput() {
    auto bytes = port_.readAll();
    if (!bytes.empty()) heard_ = true;
    return bytes;
}

void DeviceLink::discardStale(int attempt) {
    // Let the port take in what the line delivered during the pauses.
    events_.processEvents();
    std::vector<std::uint8_t> stale;
    if (port_.bytesAvailable() > 0) stale = readInput();
    port_.discardInput();
    if (stale.empty()) return;
    counters_.staleBytesDiscarded += stale.size();
    if (!observers_.empty()) {
        std::string meaning =
            withNumbers(meaningTable().CargarTexto(texts::id::kStale), static_cast<int>(stale.size()));
        notify(LineEventKind::Stale, std::move(stale), attempt, std::move(meaning));
    }
    // Bytes still coming when the frame is due are the tail of something
    // this frame must not be answered by: wait until they stop.
    waitForQuietLine(attempt);
}

bool DeviceLink::ownWay(const FrameArray& frame, int attempt, std::vector<BrokenReply>& broken,
                        const std::vector<std::uint8_t>& reply, unsigned breaks) {
    BrokenReply last{{reply.begin(), reply.begin() + kFrameLength}, breaks};
    if (attempt == kAttempts && broken.size() == kAttempts - 1) {
        auto all = broken;
        all.push_back(last);
        if (habits_.adoptOwnWay(frame, all)) return true;
    }
    broken.push_back(std::move(last));
    return false;
}

DeviceLink::Outcome DeviceLink::settleAfterReply(const FrameArray& frame, int attempt, std::vector<BrokenReply>& broken,
                                                 const std::vector<std::uint8_t>& reply, bool ownWayTaken) {
    const Family family = familyOf(frame[kCommandAt]);
    // Past the eighth byte: what came with the reply, then what came since.
    const std::size_t withReply = reply.size() - kFrameLength;
    std::vector<std::uint8_t> after(reply.begin() + kFrameLength, reply.end());
    events_.processEvents();
    if (port_.bytesAvailable() > 0) {
        const auto more = readInput();
        after.insert(after.end(), more.begin(), more.end());
    }
    const auto trailer = habits_.of(family).trailer;
    // A family that always sends the same trailer: wait for it, not for a quiet line.
    if (trailer && after.size() < *trailer) waitForBytes(after, *trailer);

    // A reply taken as the unit's own way came alike on every attempt, with
    // whatever followed it: that is dropped, not judged again.
    bool second = false;
    for (std::size_t at = 0; !ownWayTaken && !second && at + kFrameLength <= after.size(); ++at)
        second = habits_.isSecondReply(frame, std::span(after).subspan(at, kFrameLength));
    if (second) {
        const bool adopted = ownWay(frame, attempt, broken, reply, reply_break::kSecondReply);
        counters_.lateBytesDropped += after.size();
        if (!observers_.empty()) {
            const ReplyNote note = adopted ? ReplyNote::OwnWay : ReplyNote::SecondReply;
            std::string meaning =
                adopted ? withNumbers(meaningTable().CargarTexto(texts::id::kOwnWay), kAttempts)
                        : withNumbers(meaningTable().CargarTexto(texts::id::kSecondReply), attempt, kAttempts);
            notify(LineEventKind::Late, after, attempt, std::move(meaning), false, !adopted, std::nullopt, note);
        }
        waitForQuietLine(attempt);
        return adopted ? Outcome::Taken : Outcome::Refused;
    }
    if (after.empty()) {
        habits_.noteTrailer(family, 0);
        return Outcome::Taken;
    }
    // What came with the reply shows beside it; only what came later is told apart.
    counters_.lateBytesDropped += withReply;
    std::vector<std::uint8_t> later(after.begin() + static_cast<std::ptrdiff_t>(withReply), after.end());
    if (trailer && after.size() == *trailer) {
        counters_.lateBytesDropped += later.size();
        if (!later.empty() && !observers_.empty()) {
            std::string meaning =
                withNumbers(meaningTable().CargarTexto(texts::id::kLate), static_cast<int>(later.size()));
            notify(LineEventKind::Late, std::move(later), attempt, std::move(meaning));
        }
        return Outcome::Taken;
    }
    // Bytes this family has not shown: thrown away once the line is quiet,
    // and counted, so that a trailer the unit always sends is known next time.
    const std::size_t dropped = waitForQuietLine(attempt, std::move(later));
    habits_.noteTrailer(family, withReply + dropped);
    return Outcome::Taken;
}

void DeviceLink::waitForBytes(std::vector<std::uint8_t>& bytes, std::size_t count) {
    const double limit = clock_.now() + kQuietTime;
    while (bytes.size() < count) {
        events_.processEvents();
        if (port_.bytesAvailable() > 0) {
            const auto more = readInput();
            bytes.insert(bytes.end(), more.begin(), more.end());
            continue;
        }
        if (clock_.now() >= limit || (cancelled && cancelled())) return;
        double wake = limit;
        if (auto next = port_.nextArrivalTime()) wake = std::min(wake, *next);
        events_.waitUntil(wake);
    }
}

std::size_t DeviceLink::waitForQuietLine(int attempt, std::vector<std::uint8_t> dropped) {
    const double start = clock_.now();
    const double limit = start + kQuietLimit;
    double quietUntil = start + kQuietTime;
    // The event carries the instant the first of its bytes was thrown away.
    double firstDropped = start;
    for (;;) {
        events_.processEvents();
        if (port_.bytesAvailable() > 0) {
            const auto bytes = readInput();
            if (dropped.empty()) firstDropped = clock_.now();
            dropped.insert(dropped.end(), bytes.begin(), bytes.end());
            quietUntil = clock_.now() + kQuietTime;
        }
        const double now = clock_.now();
        if (now >= quietUntil || now >= limit || (cancelled && cancelled())) break;
        double wake = std::min(quietUntil, limit);
        if (auto next = port_.nextArrivalTime()) wake = std::min(wake, *next);
        events_.waitUntil(wake);
    }
    const std::size_t count = dropped.size();
    if (dropped.empty()) return 0;
    counters_.lateBytesDropped += count;
    if (!observers_.empty()) {
        std::string meaning = withNumbers(meaningTable().CargarTexto(texts::id::kLate), static_cast<int>(count));
        notify(LineEventKind::Late, std::move(dropped), attempt, std::move(meaning), false, false, firstDropped);
    }
    return count;
}

std::string DeviceLink::noteText(ReplyNote note, int attempt) const {
    const auto& texts = meaningTable();
    switch (note) {
        case ReplyNote::MalformedRefused:
            return withNumbers(texts.CargarTexto(texts::id::kMalformedRefused), attempt, kAttempts);
        case ReplyNote::OwnWay:
            return withNumbers(texts.CargarTexto(texts::id::kOwnWay), kAttempts);
        case ReplyNote::OtherQuestion:
            return withNumbers(texts.CargarTexto(texts::id::kOtherQuestion), attempt, kAttempts);
        case ReplyNote::NoEcho:
            return withNumbers(texts.CargarTexto(texts::id::kNoEcho), attempt, kAttempts);
        case ReplyNote::CannotTellRepeats:
            return texts.CargarTexto(texts::id::kCannotTellRepeats);
        case ReplyNote::SecondReply:
            return withNumbers(texts.CargarTexto(texts::id::kSecondReply), attempt, kAttempts);
        case ReplyNote::None:
            break;
    }
    return {};
}

DeviceLink::Outcome DeviceLink::awaitReply(RespuestaComando& result, const FrameArray& frame, int attempt,
                                           std::vector<BrokenReply>& broken, std::vector<std::uint8_t>& reply,
                                           bool& adopted) {
    const double t0 = clock_.now();
    // Strictly more than the limit has to pass; wake just after it.
    const double deadline = t0 + kReplyTimeLimit + 0.001;
    for (;;) {
        events_.processEvents();
        if (cancelled && cancelled()) return Outcome::Cancelled;
        if (clock_.now() - t0 > kReplyTimeLimit) {
            status_("Time Out Transmision");
            ++counters_.attemptsWithoutReply;
            if (!observers_.empty())
                notify(LineEventKind::NoReply, {}, attempt,
                       withNumbers(meaningTable().CargarTexto(texts::id::kNoReply), attempt, kAttempts));
            return Outcome::NoReply;
        }
        if (port_.bytesAvailable() >= kFrameLength) {
            reply = readInput();
            const std::span head(reply.data(), kFrameLength);
            const ReplyJudgement judgement = habits_.judge(frame, head);
            const bool malformed = (judgement.breaks & reply_break::kMalformed) != 0;
            if (malformed) ++counters_.malformedReplies;
            if (!judgement.taken() && !judgement.otherQuestion)
                adopted = ownWay(frame, attempt, broken, reply, judgement.breaks);
            const bool taken = judgement.taken() || adopted;
            FamilyHabits& habits = habits_.of(familyOf(frame[kCommandAt]));
            const bool echoes = repeatsQuestion(frame, head);
            // Said once a family: its replies do not repeat the question.
            const bool tellNoEcho = taken && !adopted && !echoes && !habits.echoLearned() && !habits.toldCannotTell;
            if (tellNoEcho) habits.toldCannotTell = true;
            if (!observers_.empty()) {
                const ReplyNote note = adopted ? ReplyNote::OwnWay
                                       : judgement.otherQuestion || (judgement.breaks & reply_break::kStale) != 0
                                           ? ReplyNote::OtherQuestion
                                       : malformed  ? ReplyNote::MalformedRefused
                                       : !taken     ? ReplyNote::NoEcho
                                       : tellNoEcho ? ReplyNote::CannotTellRepeats
                                                    : ReplyNote::None;
                std::string meaning = replyMeaning(meaningTable(), frame, reply);
                if (note != ReplyNote::None) meaning += " \u2014 " + noteText(note, attempt);
                notify(LineEventKind::Reply, reply, attempt, std::move(meaning), malformed, !taken, std::nullopt, note);
            }
            if (!taken) return Outcome::Refused;
            result = decodeReply(head);
            return Outcome::Taken;
        }
        double wake = deadline;
        if (auto next = port_.nextArrivalTime()) wake = std::min(wake, *next);
        events_.waitUntil(wake);
    }
}

}  // namespace zrk::link
