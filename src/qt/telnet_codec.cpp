#include "qt/telnet_codec.h"

namespace zrk::qt {

std::vector<std::uint8_t> TelnetCodec::opening() {
    return {kIac, kWill, kComPort, kIac, kWill, kBinary, kIac, kDo, kBinary};
}

std::vector<std::uint8_t> TelnetCodec::lineSettings(bool dtr) {
    std::vector<std::uint8_t> out;
    const auto command = [&out](std::uint8_t code, std::vector<std::uint8_t> value) {
        out.insert(out.end(), {kIac, kSb, kComPort, code});
        for (std::uint8_t byte : value) appendData(out, byte);
        out.insert(out.end(), {kIac, kSe});
    };
    command(kSetBaudRate, {0x00, 0x00, 0x25, 0x80});  // 9600, most significant byte first
    command(kSetDataSize, {8});
    command(kSetParity, {1});    // none
    command(kSetStopSize, {1});  // one
    command(kSetControl, {kNoFlowControl});
    command(kSetControl, {dtr ? kDtrOn : kDtrOff});
    command(kSetControl, {kRtsOn});
    return out;
}

void TelnetCodec::appendData(std::vector<std::uint8_t>& out, std::uint8_t byte) {
    out.push_back(byte);
    if (byte == kIac) out.push_back(kIac);
}

void TelnetCodec::receive(const std::uint8_t* bytes, std::size_t count, std::vector<std::uint8_t>& data,
                          std::vector<std::uint8_t>& answers) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t byte = bytes[i];
        switch (state_) {
            case State::Data:
                if (byte == kIac)
                    state_ = State::Iac;
                else
                    data.push_back(byte);
                break;
            case State::Iac:
                if (byte == kIac) {
                    data.push_back(kIac);
                    state_ = State::Data;
                } else if (byte >= kWill && byte <= kDont) {
                    verb_ = byte;
                    state_ = State::Option;
                } else if (byte == kSb) {
                    sub_.clear();
                    state_ = State::Sub;
                } else {
                    state_ = State::Data;  // NOP, go-ahead and the like carry nothing for us
                }
                break;
            case State::Option:
                negotiate(verb_, byte, answers);
                state_ = State::Data;
                break;
            case State::Sub:
                if (byte == kIac)
                    state_ = State::SubIac;
                else
                    sub_.push_back(byte);
                break;
            case State::SubIac:
                if (byte == kIac) {
                    sub_.push_back(kIac);
                    state_ = State::Sub;
                } else {
                    // IAC SE, or a broken subnegotiation that another command ends.
                    endSubnegotiation();
                    state_ = State::Data;
                }
                break;
        }
    }
}

void TelnetCodec::negotiate(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& answers) {
    const auto say = [&answers](std::uint8_t v, std::uint8_t o) { answers.insert(answers.end(), {kIac, v, o}); };
    switch (verb) {
        case kDo:
            // We offered these in the opening; anything else we will not do.
            if (option == kComPort)
                comPortAccepted_ = true;
            else if (option != kBinary && option != kSuppressGoAhead)
                say(kWont, option);
            else if (option == kSuppressGoAhead && !weSuppressGoAhead_) {
                say(kWill, option);
                weSuppressGoAhead_ = true;
            }
            break;
        case kDont:
            if (option == kComPort) comPortAccepted_ = false;
            break;
        case kWill:
            if (option == kBinary) {
                if (!serverDoesBinary_) say(kDo, option);
                serverDoesBinary_ = true;
            } else if (option == kSuppressGoAhead) {
                if (!serverDoesSuppressGoAhead_) say(kDo, option);
                serverDoesSuppressGoAhead_ = true;
            } else {
                say(kDont, option);
            }
            break;
        case kWont:
            if (option == kBinary) serverDoesBinary_ = false;
            if (option == kSuppressGoAhead) serverDoesSuppressGoAhead_ = false;
            break;
        default:
            break;
    }
}

void TelnetCodec::endSubnegotiation() {
    if (sub_.size() >= 2 && sub_[0] == kComPort)
        replies_.emplace_back(sub_[1], std::vector<std::uint8_t>(sub_.begin() + 2, sub_.end()));
    sub_.clear();
}

}  // namespace zrk::qt
