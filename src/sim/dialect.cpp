#include "sim/dialect.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace zrk::sim {

namespace {

constexpr std::array<std::string_view, kCommandKinds> kKindNames = {"read",  "write",         "status",      "remote",
                                                                    "ident", "segment-write", "segment-read"};

[[noreturn]] void refuse(std::string_view item, const std::string& why) {
    throw FaultSpecError("dialect " + std::string(item) + ": " + why);
}

int number(std::string_view item, std::string_view value, int low, int high, int base = 10) {
    int result = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result, base);
    if (value.empty() || error != std::errc{} || end != value.data() + value.size() || result < low || result > high)
        refuse(item, "'" + std::string(value) + "' is not a number from " + std::to_string(low) + " to " +
                         std::to_string(high));
    return result;
}

std::uint8_t crc8(const std::uint8_t* bytes, std::size_t count) {
    std::uint8_t crc = 0;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>((crc & 0x80) != 0 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

void applyKey(ReplyShape& shape, std::string_view item, std::string_view key, std::string_view value) {
    if (key == "echo") {
        if (value != "yes" && value != "no") refuse(item, "echo is yes or no");
        shape.echo = value == "yes";
    } else if (key == "header") {
        if (value.size() != 4) refuse(item, "header is two bytes in hex, as 5A4B");
        shape.header = {static_cast<std::uint8_t>(number(item, value.substr(0, 2), 0, 255, 16)),
                        static_cast<std::uint8_t>(number(item, value.substr(2), 0, 255, 16))};
    } else if (key == "check") {
        if (value == "frame") {
            shape.check = ReplyShape::Check::Frame;
        } else if (value == "sum") {
            shape.check = ReplyShape::Check::Sum;
        } else if (value == "skip-data3") {
            shape.check = ReplyShape::Check::SkipData3;
        } else if (value == "crc8") {
            shape.check = ReplyShape::Check::Crc8;
        } else if (value.substr(0, 6) == "const:") {
            shape.check = ReplyShape::Check::Constant;
            shape.constantCheck = static_cast<std::uint8_t>(number(item, value.substr(6), 0, 255, 16));
        } else {
            refuse(item, "check is frame, sum, skip-data3, const:HH or crc8");
        }
    } else if (key == "trailer") {
        shape.trailer = number(item, value, 0, 64);
    } else if (key == "gap") {
        shape.gapSeconds = number(item, value, 0, 100) / 1000.0;
    } else if (key == "delay") {
        shape.delaySeconds = number(item, value, 0, 1900) / 1000.0;
    } else {
        refuse(item, "expected echo, header, check, trailer, gap or delay");
    }
}

std::string checkText(const ReplyShape& s) {
    switch (s.check) {
        case ReplyShape::Check::Frame:
            return "frame";
        case ReplyShape::Check::Sum:
            return "sum";
        case ReplyShape::Check::SkipData3:
            return "skip-data3";
        case ReplyShape::Check::Crc8:
            return "crc8";
        case ReplyShape::Check::Constant: {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", s.constantCheck);
            return std::string("const:") + hex;
        }
    }
    return "frame";
}

}  // namespace

CommandKind kindOf(std::uint8_t command) {
    switch (command) {
        case 2:
            return CommandKind::Write;
        case 5:
            return CommandKind::Status;
        case 6:
            return CommandKind::Remote;
        case 128:
            return CommandKind::Ident;
        default:
            break;
    }
    if (command >= 131 && command <= 134) return CommandKind::SegmentWrite;
    if (command >= 135 && command <= 138) return CommandKind::SegmentRead;
    return CommandKind::Read;
}

bool Dialect::plain() const { return *this == Dialect{}; }

std::string Dialect::describe() const {
    const ReplyShape plainShape;
    std::string text;
    for (std::size_t k = 0; k < kCommandKinds; ++k) {
        const ReplyShape& s = shapes[k];
        const std::string kind = std::string(kKindNames[k]) + ":";
        const auto add = [&](const std::string& item) { text += (text.empty() ? "" : ",") + kind + item; };
        if (s.echo != plainShape.echo) add("echo=no");
        if (s.header != plainShape.header) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "%02X%02X", s.header[0], s.header[1]);
            add(std::string("header=") + hex);
        }
        if (s.check != plainShape.check) add("check=" + checkText(s));
        if (s.trailer != 0) add("trailer=" + std::to_string(s.trailer));
        if (s.gapSeconds > 0) add("gap=" + std::to_string(static_cast<int>(s.gapSeconds * 1000 + 0.5)));
        if (s.delaySeconds > 0) add("delay=" + std::to_string(static_cast<int>(s.delaySeconds * 1000 + 0.5)));
    }
    return text.empty() ? "plain" : text;
}

void applyDialectSpec(Dialect& dialect, std::string_view text) {
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = trimBlanks(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (item.empty()) continue;
        if (item == "plain") {
            dialect = Dialect{};
            continue;
        }
        const auto equals = item.find('=');
        if (equals == std::string_view::npos) refuse(item, "expected [KIND:]KEY=VALUE");
        std::string_view key = trimBlanks(item.substr(0, equals));
        const std::string_view value = trimBlanks(item.substr(equals + 1));
        std::optional<std::size_t> only;
        if (const auto colon = key.find(':'); colon != std::string_view::npos) {
            const std::string_view kind = trimBlanks(key.substr(0, colon));
            key = trimBlanks(key.substr(colon + 1));
            for (std::size_t k = 0; k < kCommandKinds; ++k)
                if (kKindNames[k] == kind) only = k;
            if (!only) refuse(item, "the kind is read, write, status, remote, ident, segment-write or segment-read");
        }
        for (std::size_t k = 0; k < kCommandKinds; ++k)
            if (!only || *only == k) applyKey(dialect.shapes[k], item, key, value);
    }
}

Dialect parseDialect(std::string_view text) {
    Dialect dialect;
    applyDialectSpec(dialect, text);
    return dialect;
}

std::vector<std::uint8_t> shapeReply(const ReplyShape& shape, const Frame& reply, std::uint8_t other) {
    std::vector<std::uint8_t> bytes(reply.begin(), reply.end());
    bytes[0] = shape.header[0];
    bytes[1] = shape.header[1];
    if (!shape.echo) {
        // Something of the unit's own: a running count and a fixed byte.
        bytes[4] = other;
        bytes[5] = 0xA5;
    }
    const std::uint8_t withoutData3 = bytes[2] ^ bytes[3] ^ bytes[4] ^ bytes[5];
    switch (shape.check) {
        case ReplyShape::Check::Frame:
            bytes[7] = static_cast<std::uint8_t>(255 ^ withoutData3 ^ bytes[6]);
            break;
        case ReplyShape::Check::Sum:
            bytes[7] = static_cast<std::uint8_t>(bytes[2] + bytes[3] + bytes[4] + bytes[5] + bytes[6]);
            break;
        case ReplyShape::Check::SkipData3:
            bytes[7] = static_cast<std::uint8_t>(255 ^ withoutData3);
            break;
        case ReplyShape::Check::Constant:
            bytes[7] = shape.constantCheck;
            break;
        case ReplyShape::Check::Crc8:
            bytes[7] = crc8(bytes.data() + 2, 5);
            break;
    }
    for (int i = 0; i < shape.trailer; ++i) bytes.push_back(i % 2 == 0 ? 0x0D : 0x0A);
    return bytes;
}

}  // namespace zrk::sim
