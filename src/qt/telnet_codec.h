#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zrk::qt {

// The Telnet framing of a serial server's COM-port control mode: the line's
// bytes with 0xFF doubled, option negotiation and the COM-port option's
// settings (baud rate, data size, parity, stop size, DTR, RTS, flow control).
// Standard library only, so that the byte handling can be tested alone.
class TelnetCodec {
public:
    static constexpr std::uint8_t kIac = 255;
    static constexpr std::uint8_t kDont = 254;
    static constexpr std::uint8_t kDo = 253;
    static constexpr std::uint8_t kWont = 252;
    static constexpr std::uint8_t kWill = 251;
    static constexpr std::uint8_t kSb = 250;
    static constexpr std::uint8_t kSe = 240;
    static constexpr std::uint8_t kBinary = 0;
    static constexpr std::uint8_t kSuppressGoAhead = 3;
    static constexpr std::uint8_t kComPort = 44;
    // Client-to-server COM-port commands; the server answers each with 100 added.
    static constexpr std::uint8_t kSetBaudRate = 1;
    static constexpr std::uint8_t kSetDataSize = 2;
    static constexpr std::uint8_t kSetParity = 3;
    static constexpr std::uint8_t kSetStopSize = 4;
    static constexpr std::uint8_t kSetControl = 5;
    static constexpr std::uint8_t kServerOffset = 100;
    // SET-CONTROL values.
    static constexpr std::uint8_t kNoFlowControl = 1;
    static constexpr std::uint8_t kDtrOn = 8;
    static constexpr std::uint8_t kDtrOff = 9;
    static constexpr std::uint8_t kRtsOn = 11;

    // One COM-port subnegotiation as it came from the server: command and value.
    using ComPortReply = std::pair<std::uint8_t, std::vector<std::uint8_t>>;

    // What the client says first: it will do COM-port control, and both
    // directions carry binary data without Telnet's end-of-line rules.
    static std::vector<std::uint8_t> opening();
    // The settings a local port gets on open: 9600 baud, 8 data bits, no
    // parity, 1 stop bit, no flow control, DTR as asked, RTS on.
    static std::vector<std::uint8_t> lineSettings(bool dtr);
    // A data byte as it goes on the wire: 0xFF doubled.
    static void appendData(std::vector<std::uint8_t>& out, std::uint8_t byte);

    // Takes bytes from the server in any split; appends the line's data bytes
    // to `data` and the negotiation answers due to `answers`.
    void receive(const std::uint8_t* bytes, std::size_t count, std::vector<std::uint8_t>& data,
                 std::vector<std::uint8_t>& answers);

    // The server's word on COM-port control: true once it said DO, false once DONT.
    std::optional<bool> comPortAccepted() const { return comPortAccepted_; }
    const std::vector<ComPortReply>& comPortReplies() const { return replies_; }

private:
    enum class State { Data, Iac, Option, Sub, SubIac };
    void negotiate(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& answers);
    void endSubnegotiation();

    State state_ = State::Data;
    std::uint8_t verb_ = 0;
    std::vector<std::uint8_t> sub_;
    std::optional<bool> comPortAccepted_;
    std::vector<ComPortReply> replies_;
    // Options the server has been told we do (WILL) or asked to do (DO); an
    // answer is sent only when it changes these, so negotiation cannot loop.
    bool serverDoesBinary_ = true;
    bool serverDoesSuppressGoAhead_ = false;
    bool weSuppressGoAhead_ = false;
};

}  // namespace zrk::qt
