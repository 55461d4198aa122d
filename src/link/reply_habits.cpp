#include "link/reply_habits.h"

#include <algorithm>

#include "link/protocol.h"

namespace zrk::link {

Family familyOf(std::uint8_t command) {
    switch (command) {
        case code(Command::ReadMemory):
            return Family::MemoryRead;
        case code(Command::WriteMemory):
            return Family::MemoryWrite;
        case code(Command::ReadStatus):
            return Family::Status;
        case code(Command::RemoteCommand):
            return Family::RemoteCommand;
        case code(Command::IdentificationByte):
            return Family::Identification;
        default:
            break;
    }
    if (segmentTableOf(Command::WriteSegment, command) != 0) return Family::SegmentWrite;
    if (segmentTableOf(Command::ReadSegment, command) != 0) return Family::SegmentRead;
    return Family::Other;
}

namespace {

// The check rules a check byte follows for the bytes before it.
unsigned checkRulesOf(std::span<const std::uint8_t> r, std::uint8_t constantCheck) {
    const auto check = r[kCheckAt];
    const std::uint8_t withoutData3 = r[kValueHighAt] ^ r[kValueLowAt] ^ r[kData1At] ^ r[kData2At];
    const auto all = static_cast<std::uint8_t>(withoutData3 ^ r[kData3At]);
    const auto sum =
        static_cast<std::uint8_t>(r[kValueHighAt] + r[kValueLowAt] + r[kData1At] + r[kData2At] + r[kData3At]);
    unsigned rules = 0;
    if (check == static_cast<std::uint8_t>(255 ^ all)) rules |= check_rule::kFrame;
    if (check == all) rules |= check_rule::kNoInvert;
    if (check == static_cast<std::uint8_t>(255 ^ withoutData3)) rules |= check_rule::kSkipData3;
    if (check == sum) rules |= check_rule::kSum;
    if (check == constantCheck) rules |= check_rule::kConstant;
    return rules;
}

}  // namespace

std::string_view familyName(Family family) {
    switch (family) {
        case Family::MemoryRead:
            return "memory read";
        case Family::MemoryWrite:
            return "memory write";
        case Family::Status:
            return "status";
        case Family::RemoteCommand:
            return "remote command";
        case Family::Identification:
            return "identification";
        case Family::SegmentWrite:
            return "segment write";
        case Family::SegmentRead:
            return "segment read";
        case Family::Other:
            break;
    }
    return "other command";
}

void ReplyHabits::forgetAll() {
    families_ = {};
    recentQuestions_.clear();
    lastTaken_.clear();
}

void ReplyHabits::asked(const FrameArray& question) {
    const std::array<std::uint8_t, 2> asked{question[kCommandAt], question[kParameter1At]};
    if (std::find(recentQuestions_.begin(), recentQuestions_.end(), asked) != recentQuestions_.end()) return;
    recentQuestions_.push_back(asked);
    // Enough to know the replies a unit could still be sending.
    if (recentQuestions_.size() > 8) recentQuestions_.pop_front();
}

ReplyJudgement ReplyHabits::judge(const FrameArray& question, std::span<const std::uint8_t> reply) const {
    const Family family = familyOf(question[kCommandAt]);
    const FamilyHabits& habits = of(family);
    ReplyJudgement judgement;
    if (habits.header && (reply[0] != (*habits.header)[0] || reply[1] != (*habits.header)[1]))
        judgement.breaks |= reply_break::kHeader;
    if (habits.checkRules != 0 && (checkRulesOf(reply, habits.constantCheck) & habits.checkRules) == 0)
        judgement.breaks |= reply_break::kCheck;
    const bool echoes = repeatsQuestion(question, reply);
    if (echoes) return judgement;
    const std::array<std::uint8_t, 2> named{reply[kData1At], reply[kData2At]};
    const bool askedBefore =
        std::find(recentQuestions_.begin(), recentQuestions_.end(), named) != recentQuestions_.end();
    if (habits.echoLearned()) {
        // Where the unit repeats the question, a reply naming another one
        // answers that one: a reply that came twice, or late.
        const bool sameKind = family != Family::Other && familyOf(named[0]) == family;
        if (sameKind || askedBefore) {
            judgement.otherQuestion = true;
        } else {
            judgement.breaks |= reply_break::kEcho;
        }
        return judgement;
    }
    const bool again =
        habits.stamped != false && std::equal(reply.begin(), reply.end(), lastTaken_.begin(), lastTaken_.end());
    if (askedBefore || again) judgement.breaks |= reply_break::kStale;
    return judgement;
}

void ReplyHabits::learn(const FrameArray& question, std::span<const std::uint8_t> reply) {
    FamilyHabits& habits = of(familyOf(question[kCommandAt]));
    ++habits.taken;
    if (habits.checkRules != 0) {
        // Rules that happened to fit so far drop out as the data varies.
        const unsigned narrowed = checkRulesOf(reply, habits.constantCheck) & habits.checkRules;
        if (narrowed != 0) habits.checkRules = narrowed;
    }
    lastTaken_.assign(reply.begin(), reply.end());
    const bool echoes = repeatsQuestion(question, reply);
    if (!echoes) {
        const std::array<std::uint8_t, 2> other{reply[kData1At], reply[kData2At]};
        if (habits.lastOther && *habits.lastOther != other) {
            habits.stamped = true;
        } else if (habits.lastOther && !habits.stamped) {
            habits.stamped = false;
        }
        habits.lastOther = other;
    }
    if (habits.echoDisowned) return;
    if (!echoes) {
        habits.echoRun = 0;
    } else if (habits.echoRun < 1000) {
        ++habits.echoRun;
    }
}

bool ReplyHabits::isSecondReply(const FrameArray& question, std::span<const std::uint8_t> bytes) const {
    const FamilyHabits& habits = of(familyOf(question[kCommandAt]));
    return habits.singleReply && habits.vouches() && judge(question, bytes).taken();
}

void ReplyHabits::noteTrailer(Family family, std::size_t count) {
    FamilyHabits& habits = of(family);
    if (habits.lastTrailer == count) habits.trailer = count;
    habits.lastTrailer = count;
}

namespace {

bool sameBytes(const std::vector<BrokenReply>& replies, std::size_t from, std::size_t to) {
    for (const auto& r : replies)
        if (!std::equal(r.bytes.begin() + static_cast<std::ptrdiff_t>(from),
                        r.bytes.begin() + static_cast<std::ptrdiff_t>(to),
                        replies.front().bytes.begin() + static_cast<std::ptrdiff_t>(from)))
            return false;
    return true;
}

}  // namespace

bool ReplyHabits::adoptOwnWay(const FrameArray& question, const std::vector<BrokenReply>& replies) {
    if (replies.size() < 3) return false;
    unsigned every = ~0u, some = 0;
    for (const auto& r : replies) {
        if (r.bytes.size() < kFrameLength) return false;
        every &= r.breaks;
        some |= r.breaks;
    }
    // Corruption does not break the same habits on three attempts running.
    if (every == 0 || every != some) return false;
    FamilyHabits& habits = of(familyOf(question[kCommandAt]));
    FamilyHabits next = habits;
    if ((every & reply_break::kHeader) != 0) {
        if (sameBytes(replies, 0, 2)) {
            next.header = std::array<std::uint8_t, 2>{replies.front().bytes[0], replies.front().bytes[1]};
        } else if ((every & (reply_break::kCheck | reply_break::kEcho)) == 0 && habits.vouches()) {
            // Headers that change while the check byte still vouches for the
            // data: this unit does not use its header for anything.
            next.header.reset();
        } else {
            return false;
        }
    }
    if ((every & reply_break::kCheck) != 0) {
        unsigned common = ~0u;
        const std::uint8_t first = replies.front().bytes[kCheckAt];
        for (const auto& r : replies) common &= checkRulesOf(r.bytes, first);
        // The same data three times shows nothing of a constant check byte.
        if (sameBytes(replies, kValueHighAt, kCheckAt)) common &= ~check_rule::kConstant;
        if (common != 0) {
            next.checkRules = common;
            next.constantCheck = first;
        } else if (habits.taken == 0 && sameBytes(replies, kValueHighAt, kFrameLength)) {
            // A rule of its own, given alike three times for the same data.
            next.checkRules = 0;
        } else {
            return false;
        }
    }
    if ((every & reply_break::kEcho) != 0) {
        next.echoDisowned = true;
        next.echoRun = 0;
    }
    if ((every & reply_break::kSecondReply) != 0) next.singleReply = false;
    // The same reply three times is the unit's answer, not one sent again.
    if ((every & reply_break::kStale) != 0 && !sameBytes(replies, 0, kFrameLength)) return false;
    habits = next;
    return true;
}

}  // namespace zrk::link
