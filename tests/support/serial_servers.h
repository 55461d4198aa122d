#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zrk::test {

// A port on 127.0.0.1 that nothing listened on a moment ago.
std::uint16_t freeLocalPort();
// Whether something accepts connections on 127.0.0.1:port, tried until
// `milliseconds` have passed.
bool waitForListener(std::uint16_t port, int milliseconds);

// A serial server of our own that speaks Telnet with the COM-port control
// option on 127.0.0.1, and passes the line's bytes on to a raw TCP port (a
// zrk-sim --tcp): the client's doubled 0xFF arrive single, the unit's 0xFF
// go out doubled. It records the COM-port commands it was sent. One client
// at a time (a new one takes over); it stops with the object, or after two
// minutes at the latest.
class ComPortServer {
public:
    struct Script {
        bool takeComPort = true;  // answer WILL COM-PORT with DO, else DONT
        bool acknowledge = true;  // answer each COM-port command as a server does
    };
    using Command = std::pair<std::uint8_t, std::vector<std::uint8_t>>;

    ComPortServer(std::uint16_t linePort, Script script);
    explicit ComPortServer(std::uint16_t linePort) : ComPortServer(linePort, Script{}) {}
    ~ComPortServer();
    ComPortServer(const ComPortServer&) = delete;
    ComPortServer& operator=(const ComPortServer&) = delete;

    std::string address() const { return "rfc2217://127.0.0.1:" + std::to_string(port_); }
    std::vector<Command> commands() const;
    // Data bytes 0xFF that came doubled from the client / went doubled to it.
    int doubledFromClient() const { return doubledIn_; }
    int doubledToClient() const { return doubledOut_; }

private:
    void serve();
    void fromClient(const std::uint8_t* bytes, std::size_t count);
    void toClient(const std::vector<std::uint8_t>& bytes);

    std::uint16_t linePort_;
    Script script_;
    int listener_ = -1;
    int client_ = -1;
    int line_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> doubledIn_{0};
    std::atomic<int> doubledOut_{0};
    mutable std::mutex mutex_;
    std::vector<Command> commands_;
    // The client's Telnet stream, byte by byte.
    enum class State { Data, Iac, Option, Sub, SubIac } state_ = State::Data;
    std::uint8_t verb_ = 0;
    std::vector<std::uint8_t> sub_;
    std::thread thread_;
};

// Debian's ser2net serving a device on a port of 127.0.0.1, raw or with
// RFC 2217, from a configuration file in a folder of its own; stopped with
// the object.
class Ser2net {
public:
    static bool installed();
    Ser2net(const std::string& device, bool comPortControl);
    ~Ser2net();
    Ser2net(const Ser2net&) = delete;
    Ser2net& operator=(const Ser2net&) = delete;

    // Whether it listens; then the port to give zrkctl.
    bool started() const { return started_; }
    std::string address() const;
    void kill();

private:
    bool comPortControl_;
    std::uint16_t port_ = 0;
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    bool started_ = false;
};

}  // namespace zrk::test
