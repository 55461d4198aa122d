#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "link/frame.h"

namespace zrk::link {

// The kinds of command whose replies a unit may shape in its own way. What
// one kind has shown never decides whether another kind's reply is taken:
// a unit may repeat the question for memory reads and put other data there
// for status reads.
enum class Family : std::uint8_t {
    MemoryRead,
    MemoryWrite,
    Status,
    RemoteCommand,
    Identification,
    SegmentWrite,
    SegmentRead,
    Other,
};
inline constexpr std::size_t kFamilyCount = 8;

Family familyOf(std::uint8_t command);
// In English, for the trace: "memory read", "status".
std::string_view familyName(Family family);

// Check-byte rules that units are known to use, as bits of a mask. The
// frame's own rule is what a unit is expected to use until it shows
// otherwise on every attempt of one transaction.
namespace check_rule {
inline constexpr unsigned kFrame = 1u << 0;      // 255 XOR bytes 3 to 7, as our frames
inline constexpr unsigned kNoInvert = 1u << 1;   // bytes 3 to 7 XOR, without the 255
inline constexpr unsigned kSkipData3 = 1u << 2;  // 255 XOR bytes 3 to 6: the data byte left out
inline constexpr unsigned kSum = 1u << 3;        // bytes 3 to 7 added, modulo 256
inline constexpr unsigned kConstant = 1u << 4;   // always the same byte
}  // namespace check_rule

// Ways a reply breaks what its family has shown, as bits of a mask.
namespace reply_break {
inline constexpr unsigned kHeader = 1u << 0;       // bytes 1 and 2 differ from the family's
inline constexpr unsigned kCheck = 1u << 1;        // the check byte follows none of the family's rules
inline constexpr unsigned kEcho = 1u << 2;         // no echo of the question where the family has echoed
inline constexpr unsigned kSecondReply = 1u << 3;  // a second reply to the same question followed
// Where the family does not repeat the question: the reply is the last one
// taken again, from a unit that stamps its replies, or names another
// question asked of late. Three alike are taken (the unit answered so); it
// is never adopted as a habit.
inline constexpr unsigned kStale = 1u << 4;
inline constexpr unsigned kMalformed = kHeader | kCheck;
}  // namespace reply_break

// What the unit has shown of one family's replies.
struct FamilyHabits {
    static constexpr std::array<std::uint8_t, 2> kFrameHeader = {kHeaderFirst, kHeaderSecond};
    // The header every reply carries; none: not examined.
    std::optional<std::array<std::uint8_t, 2>> header = kFrameHeader;
    // The rules the check byte has followed on every reply; 0: not examined.
    unsigned checkRules = check_rule::kFrame;
    std::uint8_t constantCheck = 0;  // the byte of check_rule::kConstant
    // Replies in a row that repeated the question in bytes 5 and 6.
    int echoRun = 0;
    bool echoDisowned = false;  // the unit showed on every attempt that it does not
    // A second reply to one question fails the attempt, until the unit shows
    // on every attempt that it always sends one.
    bool singleReply = true;
    // Bytes past the eighth, once two replies in a row have shown the same number.
    std::optional<std::size_t> trailer;
    std::optional<std::size_t> lastTrailer;
    // Where it does not repeat the question: bytes 5 and 6 of the last reply
    // taken, and whether they change from reply to reply (a unit that stamps
    // its replies, so that one sent again shows). Until two replies tell,
    // the same reply twice running is taken for one sent again.
    std::optional<std::array<std::uint8_t, 2>> lastOther;
    std::optional<bool> stamped;
    // Replies taken since the habits were last forgotten. A check byte of a
    // rule of its own is taken only from a unit that has not yet shown
    // another: once replies have fitted a rule, three alike that fit none
    // look more like a line that spoils every byte the same way.
    int taken = 0;
    // Said once per family in the line monitor and the trace.
    bool toldCannotTell = false;

    static constexpr int kEchoToLearn = 2;
    bool echoLearned() const { return !echoDisowned && echoRun >= kEchoToLearn; }
    // A reply that passes carries something that tells it from noise.
    bool vouches() const { return checkRules != 0 || echoLearned(); }
};

// How a reply stands against what its family has shown.
struct ReplyJudgement {
    unsigned breaks = 0;         // reply_break bits
    bool otherQuestion = false;  // repeats a question that is not this one: a stale reply, never a habit
    bool taken() const { return breaks == 0 && !otherQuestion; }
};

// One reply an attempt refused for breaking a habit, kept until the
// transaction ends to see whether all its attempts broke it alike.
struct BrokenReply {
    std::vector<std::uint8_t> bytes;  // the first eight
    unsigned breaks = 0;
};

// What the unit on the line has shown of its replies, family by family.
// Habits may fail an attempt; they never lock a unit out: when all three
// attempts of one transaction break them in the same way, that is the
// unit's own way, and it is adopted.
class ReplyHabits {
public:
    FamilyHabits& of(Family family) { return families_[static_cast<std::size_t>(family)]; }
    const FamilyHabits& of(Family family) const { return families_[static_cast<std::size_t>(family)]; }
    // The unit may have been changed: everything is learnt afresh.
    void forgetAll();

    // The first eight bytes of a reply against the habits of the question's family.
    ReplyJudgement judge(const FrameArray& question, std::span<const std::uint8_t> reply) const;
    // Learns from a reply that was taken.
    void learn(const FrameArray& question, std::span<const std::uint8_t> reply);
    // Whether eight bytes after a taken reply are a second reply to the same
    // question: they pass every habit, and something in them tells them from noise.
    bool isSecondReply(const FrameArray& question, std::span<const std::uint8_t> bytes) const;
    // The bytes past a taken reply's eighth, all of them once the line fell quiet.
    void noteTrailer(Family family, std::size_t count);

    // All three attempts of a transaction refused for breaking habits: when
    // they broke the same habits in the same way, those habits give way to
    // the unit's own, and true is returned (the last reply is then taken).
    bool adoptOwnWay(const FrameArray& question, const std::vector<BrokenReply>& replies);

    // Every question sent, so that a reply repeating an earlier one is known.
    void asked(const FrameArray& question);

private:
    std::array<FamilyHabits, kFamilyCount> families_{};
    std::deque<std::array<std::uint8_t, 2>> recentQuestions_;  // command and first parameter
    std::vector<std::uint8_t> lastTaken_;                      // the first eight bytes
};

// Whether bytes 5 and 6 of a reply repeat the question's command and first parameter.
inline bool repeatsQuestion(const FrameArray& question, std::span<const std::uint8_t> reply) {
    return reply[kData1At] == question[kCommandAt] && reply[kData2At] == question[kParameter1At];
}

}  // namespace zrk::link
