// zrk-sim: a simulated ZRK on a pseudo-terminal or a TCP port, for demos,
// the integration tests and the benchmarks. The first line on standard output
// is the device to open; everything else goes to standard error.

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/line_trace.h"
#include "sim/faults.h"
#include "sim/pty_server.h"
#include "sim/scenario.h"
#include "sim/simulated_unit.h"
#include "sim/tcp_server.h"

namespace {

constexpr const char* kUsage =
    "Usage: zrk-sim [--scenario FILE] [--fault FAULT]... [--dialect DIALECT]... [--latency MS]\n"
    "               [--trace FILE] [--exit-on-eof]\n"
    "               [--tcp PORT [--bind ADDRESS] [--delay MS]]\n"
    "\n"
    "Serves a simulated ZRK on a pseudo-terminal and prints its device path as\n"
    "the first line of standard output; with --tcp it serves the line's bytes\n"
    "over TCP instead, as a serial server's raw mode does, and prints the port\n"
    "to give zrkctl (tcp://127.0.0.1:PORT). Runs until SIGINT or SIGTERM (or, with\n"
    "--exit-on-eof, until standard input ends), or until a disconnect fault\n"
    "drops the line.\n"
    "\n"
    "  --scenario FILE  a scenario name from the scenario folder or a path\n"
    "                   (default: led-lantern)\n"
    "  --fault FAULT    none, no-answer, answer-from=N, short, garbage, extra=N,\n"
    "                   delay=MS, drop-every=K, disconnect-after=N, stuck=ADDR\n"
    "                   (that cell answers a write but keeps its byte),\n"
    "                   stall=N:MS (the answer to frame N comes MS late),\n"
    "                   garbage-every=K, free-form (replies with a header of the\n"
    "                   unit's own); on frame K only: silent=K, flip=K[:BIT],\n"
    "                   duplicate=K[:MS] (the reply again MS later, default 40),\n"
    "                   noise=K[:N] (N bytes before the reply), previous=K,\n"
    "                   lose-byte=K; dead-from=K (silent from frame K on, port\n"
    "                   open); segment-stuck=T:OFFSET (that segment cell answers a\n"
    "                   write but keeps its byte); repeat the option or separate\n"
    "                   faults with commas\n"
    "  --dialect DIALECT  how the unit shapes its replies where the line's rules\n"
    "                   leave it free, as items [KIND:]KEY=VALUE separated by\n"
    "                   commas; KIND is read, write, status, remote, ident,\n"
    "                   segment-write or segment-read (none: every kind):\n"
    "                   echo=yes|no  bytes 5 and 6 repeat the command and its\n"
    "                                first parameter, or carry other data\n"
    "                   header=HHHH  the two header bytes, in hex (4A58)\n"
    "                   check=RULE   the check byte: frame (as the tool's\n"
    "                                frames), sum (bytes 3 to 7 added),\n"
    "                                skip-data3 (the frame's rule without the\n"
    "                                data byte), const:HH, or crc8\n"
    "                   trailer=N    N bytes after the eighth (CR, LF, ...)\n"
    "                   gap=MS       a gap between two reply bytes (0 to 100)\n"
    "                   delay=MS     the reply that much later (0 to 1900)\n"
    "                   plain        the unit as served by default\n"
    "                   e.g. --dialect status:echo=no,trailer=2\n"
    "  --latency MS     the unit's answer time after a frame (default 2)\n"
    "  --trace FILE     write every frame received (RX) and reply sent (TX), one\n"
    "                   line each, with the seconds since the start; - for\n"
    "                   standard error\n"
    "  --exit-on-eof    also stop when standard input reaches its end\n"
    "  --tcp PORT       serve TCP on PORT (0: one the system picks), one client\n"
    "                   at a time\n"
    "  --bind ADDRESS   the IPv4 address to listen on (default 127.0.0.1)\n"
    "  --delay MS       one-way delay of the TCP link, each direction (default 0)\n"
    "  -h, --help       show this help and exit\n"
    "  -v, --version    show the version and exit\n";

struct Options {
    std::string scenario;
    std::vector<std::string> faults;
    std::vector<std::string> dialect;
    double latencyMs = 2.0;
    std::string trace;
    bool exitOnEof = false;
    std::optional<std::uint16_t> tcpPort;
    std::string bind = "127.0.0.1";
    double delayMs = 0.0;
};

double milliseconds(const std::string& option, const std::string& text);

[[noreturn]] void usageError(const std::string& message) {
    std::cerr << "zrk-sim: " << message << "\n\n" << kUsage;
    std::exit(2);
}

Options parseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) usageError(std::string(argument) + " needs a value");
            return argv[++i];
        };
        if (argument == "--scenario") {
            options.scenario = value();
        } else if (argument == "--fault") {
            options.faults.push_back(value());
        } else if (argument == "--dialect") {
            options.dialect.push_back(value());
        } else if (argument == "--latency") {
            options.latencyMs = milliseconds("--latency", value());
        } else if (argument == "--delay") {
            options.delayMs = milliseconds("--delay", value());
        } else if (argument == "--bind") {
            options.bind = value();
        } else if (argument == "--tcp") {
            const std::string text = value();
            unsigned port = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
            if (text.empty() || error != std::errc() || end != text.data() + text.size() || port > 65535)
                usageError("--tcp wants a port number from 0 to 65535, not '" + text + "'");
            options.tcpPort = static_cast<std::uint16_t>(port);
        } else if (argument == "--trace") {
            options.trace = value();
            if (options.trace.empty()) usageError("--trace needs a file, or - for standard error");
        } else if (argument == "--exit-on-eof") {
            options.exitOnEof = true;
        } else if (argument == "--version" || argument == "-v") {
            std::cout << "zrk-sim " << ZRK_VERSION << "\n";
            std::exit(0);
        } else if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            usageError("unknown argument '" + std::string(argument) + "'");
        }
    }
    if (!options.tcpPort && options.delayMs > 0) usageError("--delay needs --tcp");
    return options;
}

double milliseconds(const std::string& option, const std::string& text) {
    try {
        std::size_t used = 0;
        const double ms = std::stod(text, &used);
        if (used != text.size() || ms < 0) throw std::invalid_argument(text);
        return ms;
    } catch (const std::exception&) {
        usageError(option + " wants milliseconds, not '" + text + "'");
    }
}

// What both servers offer the trace and the main loop.
template <typename Server>
int serve(Server& server, const std::string& where, const Options& options, const zrk::sim::Scenario& scenario,
          const zrk::sim::Faults& faults, const zrk::sim::SimulatedUnit& unit) {
    std::unique_ptr<std::ofstream> traceFile;
    std::ostream* trace = nullptr;
    if (options.trace == "-") {
        trace = &std::cerr;
    } else if (!options.trace.empty()) {
        traceFile = std::make_unique<std::ofstream>(options.trace, std::ios::binary | std::ios::trunc);
        if (!*traceFile) throw std::runtime_error("cannot write the trace file " + options.trace);
        trace = traceFile.get();
    }
    if (trace != nullptr) {
        // The same clock the server times the line with.
        const double start = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        server.link().onFrame = [trace, start](double time, const zrk::sim::Frame& frame) {
            *trace << zrk::link::traceBytes(time - start, "RX", {frame.begin(), frame.end()}) << std::flush;
        };
        server.link().onReply = [trace, start](double time, const std::vector<std::uint8_t>& reply) {
            *trace << zrk::link::traceBytes(time - start, "TX", reply) << std::flush;
        };
    }

    std::cout << where << std::endl;
    std::cerr << "zrk-sim: " << scenario.name << " on " << where << ", faults: " << faults.describe()
              << ", dialect: " << unit.dialect().describe() << "\n";

    switch (server.run(options.exitOnEof)) {
        case Server::StopReason::Signal:
            std::cerr << "zrk-sim: stopped\n";
            break;
        case Server::StopReason::InputClosed:
            std::cerr << "zrk-sim: input closed, stopping\n";
            break;
        case Server::StopReason::LineDropped:
            std::cerr << "zrk-sim: line dropped after " << unit.framesReceived() << " frames (disconnect fault)\n";
            break;
    }
    std::cerr << "zrk-sim: " << unit.framesReceived() << " frames received, " << unit.framesAnswered() << " answered\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseArguments(argc, argv);
    try {
        zrk::sim::Faults faults;
        try {
            faults = zrk::sim::parseFaults(options.faults);
        } catch (const zrk::sim::FaultSpecError& error) {
            usageError(error.what());
        }
        zrk::sim::Scenario scenario = zrk::sim::loadScenarioByName(options.scenario);
        zrk::sim::Dialect dialect;
        try {
            for (const auto& text : options.dialect) zrk::sim::applyDialectSpec(dialect, text);
        } catch (const zrk::sim::FaultSpecError& error) {
            usageError(error.what());
        }
        zrk::sim::SimulatedUnit unit(std::move(scenario.device), faults);
        unit.setDialect(dialect);
        if (options.tcpPort) {
            zrk::sim::TcpServer server(unit, options.latencyMs / 1000.0, options.bind, *options.tcpPort,
                                       options.delayMs / 1000.0);
            return serve(server, server.address(), options, scenario, faults, unit);
        }
        zrk::sim::PtyServer server(unit, options.latencyMs / 1000.0);
        return serve(server, server.devicePath(), options, scenario, faults, unit);
    } catch (const std::exception& error) {
        std::cerr << "zrk-sim: " << error.what() << "\n";
        return 1;
    }
}
