#include "qt/tcp_line.h"

#include <QElapsedTimer>
#include <charconv>

#include "platform/serial_port.h"

namespace zrk::qt {

namespace {

constexpr std::string_view kRawScheme = "tcp://";
constexpr std::string_view kComPortScheme = "rfc2217://";

using Reason = platform::PortError::Reason;

platform::PortError connectionLost(const std::string& device, const std::string& why) {
    return {Reason::ConnectionLost,
            {device, why},
            "The connection to " + device + " was lost (" + why + "). Check the network and the serial server."};
}

}  // namespace

bool isNetworkDevice(const std::string& device) {
    return device.rfind(kRawScheme, 0) == 0 || device.rfind(kComPortScheme, 0) == 0;
}

std::optional<NetworkAddress> parseNetworkAddress(const std::string& device) {
    NetworkAddress address;
    std::string_view rest = device;
    if (rest.substr(0, kRawScheme.size()) == kRawScheme) {
        rest.remove_prefix(kRawScheme.size());
    } else if (rest.substr(0, kComPortScheme.size()) == kComPortScheme) {
        address.mode = NetworkAddress::Mode::ComPortControl;
        rest.remove_prefix(kComPortScheme.size());
    } else {
        return std::nullopt;
    }
    std::string_view host;
    if (!rest.empty() && rest.front() == '[') {  // [::1]:4001
        const auto close = rest.find(']');
        if (close == std::string_view::npos || close + 1 >= rest.size() || rest[close + 1] != ':') return std::nullopt;
        host = rest.substr(1, close - 1);
        rest.remove_prefix(close + 2);
    } else {
        const auto colon = rest.rfind(':');
        if (colon == std::string_view::npos) return std::nullopt;
        host = rest.substr(0, colon);
        rest.remove_prefix(colon + 1);
        if (host.find(':') != std::string_view::npos) return std::nullopt;  // IPv6 wants brackets
    }
    unsigned port = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), port);
    if (host.empty() || rest.empty() || error != std::errc() || end != rest.data() + rest.size() || port == 0 ||
        port > 65535)
        return std::nullopt;
    address.host = std::string(host);
    address.port = static_cast<std::uint16_t>(port);
    return address;
}

void TcpLine::open(bool dtr, int connectTimeoutMs) {
    if (open_) return;
    const auto address = parseNetworkAddress(device_);
    if (!address)
        throw platform::PortError(Reason::BadAddress, {device_},
                                  device_ + " is not a network port: write tcp://HOST:PORT or rfc2217://HOST:PORT.");
    address_ = *address;
    lostWhy_.reset();
    telnet_ = TelnetCodec();
    data_.clear();
    socket_.abort();
    socket_.connectToHost(QString::fromStdString(address_.host), address_.port);
    if (!socket_.waitForConnected(connectTimeoutMs)) {
        const bool timedOut = socket_.error() == QAbstractSocket::SocketTimeoutError ||
                              socket_.state() != QAbstractSocket::UnconnectedState;
        const std::string words = socket_.errorString().toStdString();
        socket_.abort();
        if (timedOut) {
            const std::string seconds = std::to_string(connectTimeoutMs / 1000);
            throw platform::PortError(Reason::ConnectTimeout, {device_, seconds},
                                      "No connection to " + device_ + " within " + seconds +
                                          " s. Check the address, the network and that the serial server is on.");
        }
        throw platform::PortError(Reason::Unreachable, {device_, words},
                                  "Cannot connect to " + device_ + ": " + words +
                                      ". Check the address, the port number and that the serial server is on.");
    }
    // Each byte of a frame leaves at once, so the pause after it is kept.
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    open_ = true;
    if (address_.mode == NetworkAddress::Mode::Raw) return;

    // The server must take COM-port control, or the line would run at
    // whatever speed it was left at.
    send(TelnetCodec::opening());
    QElapsedTimer waited;
    waited.start();
    while (!telnet_.comPortAccepted()) {
        const auto left = connectTimeoutMs - static_cast<int>(waited.elapsed());
        if (left <= 0 || socket_.state() != QAbstractSocket::ConnectedState) break;
        socket_.waitForReadyRead(left);
        pull();
    }
    if (telnet_.comPortAccepted() != true) {
        close();
        throw platform::PortError(Reason::NoComPortControl, {device_},
                                  "The server at " + device_ +
                                      " does not take COM-port control (RFC 2217). Use tcp:// for its raw mode, or "
                                      "set its port to RFC 2217.");
    }
    send(TelnetCodec::lineSettings(dtr));
}

void TcpLine::close() {
    open_ = false;
    lostWhy_.reset();
    socket_.abort();
    data_.clear();
}

// Moves what the socket holds into the line's bytes, answering negotiation.
void TcpLine::pull() {
    if (!socket_.isReadable()) return;  // closed, and everything it held was read
    const QByteArray received = socket_.readAll();
    if (received.isEmpty()) return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(received.constData());
    if (address_.mode == NetworkAddress::Mode::Raw) {
        data_.insert(data_.end(), bytes, bytes + received.size());
        return;
    }
    std::vector<std::uint8_t> answers;
    telnet_.receive(bytes, static_cast<std::size_t>(received.size()), data_, answers);
    if (!answers.empty()) send(answers);
}

void TcpLine::send(const std::vector<std::uint8_t>& bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    if (socket_.write(reinterpret_cast<const char*>(bytes.data()), size) != size)
        lost(socket_.errorString().toStdString());
    socket_.flush();
    if (socket_.bytesToWrite() > 0 && !socket_.waitForBytesWritten(2000)) lost("write timed out");
}

void TcpLine::lost(const std::string& what) {
    close();
    lostWhy_ = what;
    throw connectionLost(device_, what);
}

void TcpLine::notOpen() const {
    // A reply can be taken whole just before the connection goes; the loss
    // is then this transaction's to report, not a port that is "not open".
    if (lostWhy_) throw connectionLost(device_, *lostWhy_);
    throw platform::PortError(Reason::NotOpen, {device_}, "Serial port " + device_ + " is not open.");
}

std::size_t TcpLine::bytesAvailable() {
    if (!open_) notOpen();
    pull();
    // Bytes that came before the far end closed are still the unit's; the
    // loss is reported once they have been read.
    if (data_.empty() && socket_.state() != QAbstractSocket::ConnectedState) {
        const bool closedByPeer = socket_.error() == QAbstractSocket::RemoteHostClosedError ||
                                  socket_.error() == QAbstractSocket::UnknownSocketError;
        lost(closedByPeer ? std::string("closed by the server") : socket_.errorString().toStdString());
    }
    return data_.size();
}

std::vector<std::uint8_t> TcpLine::readAll() {
    if (!open_) notOpen();
    pull();
    std::vector<std::uint8_t> out;
    out.swap(data_);
    return out;
}

void TcpLine::discardInput() {
    if (!open_) return;
    // What the system has received but the event loop has not yet fetched goes too.
    socket_.waitForReadyRead(0);
    pull();
    data_.clear();
}

void TcpLine::writeByte(std::uint8_t byte) {
    if (!open_) notOpen();
    if (socket_.state() != QAbstractSocket::ConnectedState) {
        pull();
        lost(socket_.error() == QAbstractSocket::RemoteHostClosedError ? std::string("closed by the server")
                                                                       : socket_.errorString().toStdString());
    }
    std::vector<std::uint8_t> out;
    if (address_.mode == NetworkAddress::Mode::Raw)
        out.push_back(byte);
    else
        TelnetCodec::appendData(out, byte);
    send(out);
}

}  // namespace zrk::qt
