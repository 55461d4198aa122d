#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/faults.h"
#include "sim/frame.h"

namespace zrk::sim {

// How a unit shapes the replies of one kind of command where the line's
// rules leave it free: the header, the two bytes before the data, the check
// byte, bytes after the eighth, and its timing. Real units differ here from
// each other and from this simulator's plain unit.
struct ReplyShape {
    enum class Check { Frame, Sum, SkipData3, Constant, Crc8 };
    bool echo = true;  // bytes 5 and 6 repeat the question; otherwise other data
    std::array<std::uint8_t, 2> header{kHeaderFirst, kHeaderSecond};
    Check check = Check::Frame;
    std::uint8_t constantCheck = 0;
    int trailer = 0;            // bytes after the eighth: CR, LF, CR, ...
    double gapSeconds = 0.0;    // between two reply bytes
    double delaySeconds = 0.0;  // before the reply, on top of the latency
    bool operator==(const ReplyShape&) const = default;
};

// The kinds of command a unit may shape differently.
enum class CommandKind : std::uint8_t { Read, Write, Status, Remote, Ident, SegmentWrite, SegmentRead };
inline constexpr std::size_t kCommandKinds = 7;
// The kind of a command code; Read for codes the unit does not know.
CommandKind kindOf(std::uint8_t command);

struct Dialect {
    std::array<ReplyShape, kCommandKinds> shapes{};
    const ReplyShape& of(std::uint8_t command) const { return shapes[static_cast<std::size_t>(kindOf(command))]; }
    bool plain() const;
    // One line, in the syntax parseDialect reads back.
    std::string describe() const;
    bool operator==(const Dialect&) const = default;
};

// Reads "[KIND:]KEY=VALUE,..." where KIND is read, write, status, remote,
// ident, segment-write or segment-read (none: every kind) and KEY is
// echo=yes|no, header=HHHH, check=frame|sum|skip-data3|const:HH|crc8,
// trailer=N (0 to 64), gap=MS (0 to 100) or delay=MS (0 to 1900). "plain"
// stands for the unit as the simulator serves it by default. Throws
// FaultSpecError naming the bad part.
Dialect parseDialect(std::string_view text);
void applyDialectSpec(Dialect& dialect, std::string_view text);

// The reply as the shape has it: the model's reply to `question`, with the
// header, bytes 5 and 6 (`other` where the shape does not echo), the check
// byte and the trailer.
std::vector<std::uint8_t> shapeReply(const ReplyShape& shape, const Frame& reply, std::uint8_t other);

}  // namespace zrk::sim
