#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/frame.h"
#include "link/line_events.h"
#include "link/reply_habits.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/serial_port.h"

namespace zrk::link {

// The command transaction and the pause that paces it, on the port the
// calling operation has opened.
class DeviceLink {
public:
    using StatusLine = std::function<void(const std::string&)>;
    DeviceLink(platform::SerialPort& port, platform::EventLoop& events, platform::Clock& clock, StatusLine status);

    // Opens the port when it is closed; throws platform::PortError.
    void AbrirCom();
    void CerrarCom();

    // Up to three attempts of two seconds each; Resultado 6 or 21. Port
    // errors (a lost line) pass to the caller as platform::PortError.
    RespuestaComando EnviarComando(const TramaComando& trama);

    // n pause units of one millisecond on the steady clock; at once while
    // the pause is not calibrated (ContadorPausa 0) or for n <= 0.
    void Pausa(std::int32_t n);

    // Asked while a reply is awaited: true ends the transaction at once as a
    // failure (Resultado 21), without further attempts.
    std::function<bool()> cancelled;

    // Empty loop passes per millisecond, set by the speed test; 0 until then.
    std::int32_t ContadorPausa = 0;

    static constexpr double kReplyTimeLimit = 2.0;  // seconds per attempt
    static constexpr int kAttempts = 3;
    // After an attempt without a usable reply, or a reply followed by bytes
    // its family has not shown, the line must stay quiet this long (but no
    // longer than the limit) before the next frame goes out, so that late or
    // trailing bytes are thrown away instead of being read as the next reply.
    static constexpr double kQuietTime = 0.100;
    static constexpr double kQuietLimit = 0.500;
    // Transactions in a row without a single byte back after which the line
    // is taken to be dead: a write stops sending.
    static constexpr int kSilentToDead = 2;

    // Observers see every frame, reply, missed attempt and discarded byte.
    // With none attached nothing is built for them.
    void addObserver(LineObserver* observer);
    void removeObserver(LineObserver* observer);
    // The language of the meanings handed to observers; English when unset.
    const texts::TextTable* meaningTexts = nullptr;

    const LineCounters& counters() const { return counters_; }
    void resetCounters() { counters_ = {}; }
    // What the unit on this port has shown so far, command family by
    // family (see ReplyHabits).
    const FamilyHabits& habitsOf(Family family) const { return habits_.of(family); }
    // Transactions in a row, up to the last one, that brought no byte at
    // all, since the port was last opened.
    int silentInRow() const { return silentInRow_; }
    bool lineSeemsDead() const { return silentInRow_ >= kSilentToDead; }

private:
    // What became of one attempt.
    enum class Outcome { Taken, NoReply, Refused, Cancelled };
    // Waits for a reply and judges it. `broken` holds the replies the
    // transaction's earlier attempts refused for breaking a habit;
    // `adopted` says the reply was taken as the unit's own way.
    Outcome awaitReply(RespuestaComando& result, const FrameArray& frame, int attempt, std::vector<BrokenReply>& broken,
                       std::vector<std::uint8_t>& reply, bool& adopted);
    // After a taken reply and the trailing pause: the bytes after it are its
    // family's trailer, a second reply (the attempt fails), or something to
    // throw away once the line is quiet. After a reply taken as the unit's
    // own way, whatever followed it came alike on every attempt: dropped.
    Outcome settleAfterReply(const FrameArray& frame, int attempt, std::vector<BrokenReply>& broken,
                             const std::vector<std::uint8_t>& reply, bool ownWayTaken);
    // At the last attempt, after two refused alike: whether the unit has
    // shown its own way, which is then adopted and noted once.
    bool ownWay(const FrameArray& frame, int attempt, std::vector<BrokenReply>& broken,
                const std::vector<std::uint8_t>& reply, unsigned breaks);
    std::string noteText(ReplyNote note, int attempt) const;
    // Reads what has arrived, noting that the line is alive.
    std::vector<std::uint8_t> readInput();
    // Counts a transaction that heard nothing at all.
    void endTransaction();
    // Throws away what waits in the input before a frame goes out.
    void discardStale(int attempt);
    // Reads and drops input until the line has been quiet for kQuietTime;
    // the number of bytes dropped.
    std::size_t waitForQuietLine(int attempt, std::vector<std::uint8_t> dropped = {});
    // Reads into `bytes` until it holds `count`, or kQuietTime passes.
    void waitForBytes(std::vector<std::uint8_t>& bytes, std::size_t count);
    void trailingPause();
    void notify(LineEventKind kind, std::vector<std::uint8_t> bytes, int attempt, std::string meaning,
                bool malformed = false, bool refused = false, std::optional<double> time = std::nullopt,
                ReplyNote note = ReplyNote::None);
    const texts::TextTable& meaningTable() const;
    void portOpened();

    platform::SerialPort& port_;
    platform::EventLoop& events_;
    platform::Clock& clock_;
    StatusLine status_;
    std::vector<LineObserver*> observers_;
    LineCounters counters_;
    // What the unit on habitsPort_ has shown. Forgotten when another port
    // opens or a whole transaction goes unanswered: the unit may have been
    // changed.
    ReplyHabits habits_;
    int habitsPort_ = 0;
    bool heard_ = false;        // a byte came during the transaction under way
    std::uint8_t command_ = 0;  // of the transaction under way, for the observers
    int silentInRow_ = 0;
};

}  // namespace zrk::link
