#include "serial_servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace zrk::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250, kSe = 240;
constexpr std::uint8_t kBinary = 0, kComPort = 44;

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int connectLocal(std::uint16_t port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    const auto address = loopback(port);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(s);
        return -1;
    }
    const int yes = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    return s;
}

void sendAll(int s, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (s >= 0 && done < bytes.size()) {
        const auto n = ::send(s, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

std::uint16_t freeLocalPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    auto address = loopback(0);
    socklen_t length = sizeof address;
    std::uint16_t port = 0;
    if (::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

bool waitForListener(std::uint16_t port, int milliseconds) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        const int s = connectLocal(port);
        if (s >= 0) {
            ::close(s);
            return true;
        }
        usleep(20000);
    } while (Clock::now() < deadline);
    return false;
}

ComPortServer::ComPortServer(std::uint16_t linePort, Script script) : linePort_(linePort), script_(script) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    auto address = loopback(0);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

ComPortServer::~ComPortServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int s : {client_, line_, listener_})
        if (s >= 0) ::close(s);
}

std::vector<ComPortServer::Command> ComPortServer::commands() const {
    const std::lock_guard lock(mutex_);
    return commands_;
}

void ComPortServer::serve() {
    const auto end = Clock::now() + std::chrono::minutes(2);
    std::array<std::uint8_t, 512> buffer{};
    while (!stop_ && Clock::now() < end) {
        std::vector<pollfd> watched{{listener_, POLLIN, 0}};
        if (client_ >= 0) watched.push_back({client_, POLLIN, 0});
        if (line_ >= 0) watched.push_back({line_, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), 50) <= 0) continue;
        for (const auto& entry : watched) {
            if ((entry.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            if (entry.fd == listener_) {
                const int accepted = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (accepted < 0) continue;
                // A new client takes the line over, as a tool that reopens the port expects.
                for (int* s : {&client_, &line_}) {
                    if (*s >= 0) ::close(*s);
                    *s = -1;
                }
                client_ = accepted;
                const int yes = 1;
                setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
                line_ = connectLocal(linePort_);
                state_ = State::Data;
                break;  // what the old connections had is no longer ours
            } else {
                const auto n = ::recv(entry.fd, buffer.data(), buffer.size(), 0);
                if (n <= 0) {
                    // Either end gone: the other goes too, as a serial server drops the session.
                    for (int* s : {&client_, &line_}) {
                        if (*s >= 0) ::close(*s);
                        *s = -1;
                    }
                    break;
                }
                if (entry.fd == client_)
                    fromClient(buffer.data(), static_cast<std::size_t>(n));
                else
                    toClient({buffer.begin(), buffer.begin() + n});
            }
        }
    }
}

void ComPortServer::toClient(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> out;
    for (std::uint8_t b : bytes) {
        out.push_back(b);
        if (b == kIac) {
            out.push_back(kIac);
            ++doubledOut_;
        }
    }
    sendAll(client_, out);
}

void ComPortServer::fromClient(const std::uint8_t* bytes, std::size_t count) {
    std::vector<std::uint8_t> data;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t b = bytes[i];
        switch (state_) {
            case State::Data:
                if (b == kIac)
                    state_ = State::Iac;
                else
                    data.push_back(b);
                break;
            case State::Iac:
                state_ = State::Data;
                if (b == kIac) {
                    data.push_back(kIac);
                    ++doubledIn_;
                } else if (b == kSb) {
                    sub_.clear();
                    state_ = State::Sub;
                } else if (b >= kWill && b <= kDont) {
                    verb_ = b;
                    state_ = State::Option;
                }
                break;
            case State::Option:
                state_ = State::Data;
                if (verb_ == kWill && b == kComPort)
                    sendAll(client_, {kIac, script_.takeComPort ? kDo : kDont, kComPort});
                else if (verb_ == kWill && b == kBinary)
                    sendAll(client_, {kIac, kDo, kBinary});
                else if (verb_ == kDo && b == kBinary)
                    sendAll(client_, {kIac, kWill, kBinary});
                else if (verb_ == kDo)
                    sendAll(client_, {kIac, kWont, b});
                else if (verb_ == kWill)
                    sendAll(client_, {kIac, kDont, b});
                break;
            case State::Sub:
                if (b == kIac)
                    state_ = State::SubIac;
                else
                    sub_.push_back(b);
                break;
            case State::SubIac:
                if (b == kIac) {
                    sub_.push_back(kIac);
                    state_ = State::Sub;
                    break;
                }
                state_ = State::Data;
                if (sub_.size() >= 2 && sub_[0] == kComPort) {
                    Command command{sub_[1], {sub_.begin() + 2, sub_.end()}};
                    if (script_.acknowledge) {
                        std::vector<std::uint8_t> answer{kIac, kSb, kComPort,
                                                         static_cast<std::uint8_t>(command.first + 100)};
                        for (std::uint8_t v : command.second) {
                            answer.push_back(v);
                            if (v == kIac) answer.push_back(kIac);
                        }
                        answer.insert(answer.end(), {kIac, kSe});
                        sendAll(client_, answer);
                    }
                    const std::lock_guard lock(mutex_);
                    commands_.push_back(std::move(command));
                }
                break;
        }
    }
    sendAll(line_, data);
}

bool Ser2net::installed() { return ::access("/usr/sbin/ser2net", X_OK) == 0; }

Ser2net::Ser2net(const std::string& device, bool comPortControl) : comPortControl_(comPortControl) {
    char pattern[] = "/tmp/zrk-ser2net-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    folder_ = pattern;
    port_ = freeLocalPort();
    const auto config = folder_ / "ser2net.yaml";
    {
        std::ofstream out(config);
        out << "%YAML 1.1\n---\n"
            << "connection: &zrk\n"
            << "  accepter: " << (comPortControl ? "telnet(rfc2217),tcp," : "tcp,") << "127.0.0.1," << port_ << "\n"
            << "  connector: serialdev," << device << ",9600n81,local\n"
            << "  options:\n"
            << "    kickolduser: true\n";
    }
    const std::string pidFile = (folder_ / "ser2net.pid").string();
    std::vector<std::string> all = {"/usr/sbin/ser2net", "-n", "-u", "-c", config.string(), "-P", pidFile};
    std::vector<char*> argv;
    for (auto& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // It talks of mDNS it cannot start; that is no news for a test.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return;
    pid_ = pid;
    started_ = waitForListener(port_, 5000);
}

Ser2net::~Ser2net() {
    kill();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

void Ser2net::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        usleep(5000);
    }
    pid_ = -1;
}

std::string Ser2net::address() const {
    return std::string(comPortControl_ ? "rfc2217" : "tcp") + "://127.0.0.1:" + std::to_string(port_);
}

}  // namespace zrk::test
