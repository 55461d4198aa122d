#include "sim/tcp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "sim/serve_loop.h"

namespace zrk::sim {

using serve::failSystem;
using serve::steadySeconds;
using serve::stopSignal;
using serve::StopSignals;
using serve::toTimespec;

TcpServer::TcpServer(SimulatedUnit& unit, double latencySeconds, const std::string& host, std::uint16_t port,
                     double delaySeconds)
    : link_(std::make_unique<UnitLink>(unit, latencySeconds)), delay_(delaySeconds) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
        throw std::runtime_error("not an IPv4 address: " + host);
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) failSystem("cannot open a socket");
    const int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0) {
        const std::string what = "cannot listen on " + host + ":" + std::to_string(port);
        ::close(listener_);
        listener_ = -1;
        failSystem(what);
    }
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    address_ = "tcp://" + host + ":" + std::to_string(ntohs(address.sin_port));
}

TcpServer::~TcpServer() {
    dropClient();
    if (listener_ >= 0) ::close(listener_);
}

void TcpServer::dropClient() {
    if (client_ >= 0) ::close(client_);
    client_ = -1;
}

TcpServer::StopReason TcpServer::run(bool watchStandardInput) {
    const StopSignals signals;
    std::array<std::uint8_t, 256> buffer{};
    // Bytes from the line gathered for the next segment, and when the last came.
    std::vector<std::uint8_t> gathered;
    double lastGathered = 0;
    while (true) {
        if (stopSignal) return StopReason::Signal;

        // The unit's clock runs `delay_` behind ours at the far end of the
        // link: what it sent at t reaches the client at t + delay.
        double now = steadySeconds();
        for (const auto& byte : link_->takeBytesUpTo(now - delay_)) {
            gathered.push_back(byte.byte);
            lastGathered = byte.time;
        }
        // As a serial server does, bytes that follow each other on the line
        // without a gap leave together in one segment once the line pauses:
        // a reply, and whatever comes straight after it.
        const auto next = link_->nextByteTime();
        const bool streaming = next && *next - lastGathered <= 1.5 * UnitLink::kByteSeconds;
        if (!gathered.empty() && !streaming) {
            if (client_ >= 0) {
                [[maybe_unused]] const auto sent = ::send(client_, gathered.data(), gathered.size(), MSG_NOSIGNAL);
            }
            gathered.clear();
        }
        if (link_->isLineLost(now - delay_)) {
            dropClient();
            return StopReason::LineDropped;
        }

        std::optional<double> wakeAt;
        if (const auto next = link_->nextByteTime()) wakeAt = *next + delay_;
        if (const auto lost = link_->lineLostAt(); lost && (!wakeAt || *lost + delay_ < *wakeAt))
            wakeAt = *lost + delay_;
        timespec timeout{};
        if (wakeAt) timeout = toTimespec(*wakeAt - now);

        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(listener_, &readable);
        int highest = listener_;
        if (client_ >= 0) {
            FD_SET(client_, &readable);
            highest = std::max(highest, client_);
        }
        if (watchStandardInput) FD_SET(STDIN_FILENO, &readable);
        const int ready =
            pselect(highest + 1, &readable, nullptr, nullptr, wakeAt ? &timeout : nullptr, signals.waitMask());
        if (ready < 0) {
            if (errno == EINTR) continue;
            failSystem("waiting for the connection");
        }
        if (ready == 0) continue;

        if (FD_ISSET(listener_, &readable)) {
            const int accepted = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted >= 0) {
                // The line has one end on this side: a new client takes it
                // over, as a tool that closed and reopened the port expects
                // even before its old connection's end has come in.
                dropClient();
                client_ = accepted;
                const int yes = 1;
                setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            }
        }
        if (client_ >= 0 && FD_ISSET(client_, &readable)) {
            const auto count = ::recv(client_, buffer.data(), buffer.size(), 0);
            now = steadySeconds();
            if (count > 0) {
                for (ssize_t i = 0; i < count; ++i) link_->receive(buffer[static_cast<std::size_t>(i)], now + delay_);
            } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
                dropClient();
            }
        }
        if (watchStandardInput && FD_ISSET(STDIN_FILENO, &readable)) {
            const auto count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
            if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) return StopReason::InputClosed;
        }
    }
}

}  // namespace zrk::sim
