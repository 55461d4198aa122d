#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sim/simulated_unit.h"
#include "sim/unit_link.h"

namespace zrk::sim {

// Serves a simulated unit over TCP as a serial server's raw mode does: the
// line's bytes as they are, to one client at a time (a new one takes the
// line over). A one-way delay holds
// every byte, in either direction, that long before it arrives, as a modem
// link would. POSIX only.
class TcpServer {
public:
    enum class StopReason { Signal, InputClosed, LineDropped };

    // Listens on `host` (an IPv4 address) and `port` (0: one the system
    // picks); throws std::runtime_error.
    TcpServer(SimulatedUnit& unit, double latencySeconds, const std::string& host, std::uint16_t port,
              double delaySeconds);
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // What a client names as its port, e.g. tcp://127.0.0.1:4001.
    const std::string& address() const { return address_; }
    UnitLink& link() { return *link_; }

    // Serves until SIGINT or SIGTERM, until standard input ends (when
    // `watchStandardInput`), or until the disconnect fault drops the line,
    // which closes the connection so the client sees the loss. A client that
    // goes away leaves the server waiting for the next.
    StopReason run(bool watchStandardInput);

private:
    void dropClient();

    std::unique_ptr<UnitLink> link_;
    double delay_;
    int listener_ = -1;
    int client_ = -1;
    std::string address_;
};

}  // namespace zrk::sim
