#pragma once

#include <QTcpSocket>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qt/telnet_codec.h"

namespace zrk::qt {

// A serial line reached through a serial device server, named in the port
// map as tcp://HOST:PORT (the server's raw mode: the line's bytes as they
// are) or rfc2217://HOST:PORT (Telnet with COM-port control).
struct NetworkAddress {
    enum class Mode { Raw, ComPortControl };
    Mode mode = Mode::Raw;
    std::string host;
    std::uint16_t port = 0;
};

// Whether a device text names a network port at all (by its scheme).
bool isNetworkDevice(const std::string& device);
// The address in a network device text; nothing when it is malformed
// (no host, no port, a port beyond 65535, text after the port).
std::optional<NetworkAddress> parseNetworkAddress(const std::string& device);

// The line to a unit behind a serial server, over one TCP connection with
// Nagle switched off so that each byte leaves when it is written. Reads are
// served by the Qt event loop, like a local port's. Every failure is a
// platform::PortError that names the device text.
class TcpLine {
public:
    // How long a connection (name lookup included) may take.
    static constexpr int kConnectTimeoutMs = 5000;

    explicit TcpLine(std::string device) : device_(std::move(device)) {}

    void open(bool dtr, int connectTimeoutMs = kConnectTimeoutMs);  // throws PortError
    void close();
    bool isOpen() const { return open_; }

    std::size_t bytesAvailable();
    std::vector<std::uint8_t> readAll();
    void discardInput();
    void writeByte(std::uint8_t byte);

private:
    void pull();
    void send(const std::vector<std::uint8_t>& bytes);
    [[noreturn]] void lost(const std::string& what);
    [[noreturn]] void notOpen() const;

    std::string device_;
    NetworkAddress address_;
    QTcpSocket socket_;
    TelnetCodec telnet_;
    std::vector<std::uint8_t> data_;  // the line's bytes received, not yet read
    bool open_ = false;
    // Why the connection went, told again to whoever uses the line next.
    std::optional<std::string> lostWhy_;
};

}  // namespace zrk::qt
