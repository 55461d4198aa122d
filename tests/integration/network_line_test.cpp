// Units behind a serial device server: the network port against zrk-sim
// serving TCP, our scripted COM-port control server and Debian's ser2net,
// all on 127.0.0.1. Real time, kept short.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "link/device_link.h"
#include "link/protocol.h"
#include "no_store.h"
#include "qt/port_map.h"
#include "qt/qt_clock.h"
#include "qt/qt_event_loop.h"
#include "qt/qt_serial_port.h"
#include "qt/tcp_line.h"
#include "qt/telnet_codec.h"
#include "qt_line.h"
#include "serial_servers.h"
#include "sim_process.h"

namespace zrk::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Reason = platform::PortError::Reason;
using qt::TelnetCodec;

// A network port as the tool opens it: DTR asserted, as the line settings carry it.
struct NetLine : QtLine {
    explicit NetLine(const std::string& device) : QtLine(device, true) {}
};

// The port of a zrk-sim --tcp, from the address it printed.
std::uint16_t portOf(const std::string& address) {
    return static_cast<std::uint16_t>(std::stoi(address.substr(address.rfind(':') + 1)));
}

struct CtlRun {
    int code = -1;
    std::string out, err;
};

// zrkctl with its write log and copies in `data`.
CtlRun zrkctl(const QTemporaryDir& data, const std::string& device, const QStringList& args) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", data.path());
    environment.insert("LC_ALL", "C");
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZRKCTL_EXECUTABLE), QStringList{"--port", QString::fromStdString(device)} + args);
    CtlRun run;
    if (!process.waitForFinished(90000)) {
        process.kill();
        process.waitForFinished(2000);
        return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// The lines of the write log zrkctl kept in `data`.
std::vector<std::string> writeLog(const QTemporaryDir& data) {
    std::vector<std::string> lines;
    QDirIterator found(data.path(), {"writes.log"}, QDir::Files, QDirIterator::Subdirectories);
    if (!found.hasNext()) return lines;
    QFile log(found.next());
    if (!log.open(QIODevice::ReadOnly)) return lines;
    for (const auto& line : log.readAll().split('\n'))
        if (!line.isEmpty()) lines.push_back(line.toStdString());
    return lines;
}

// --- Device texts --------------------------------------------------------

TEST(NetworkAddress, DeviceTextsParseOrAreRefused) {
    using Mode = qt::NetworkAddress::Mode;
    struct Case {
        const char* text;
        bool valid;
        Mode mode;
        const char* host;
        std::uint16_t port;
    };
    const Case cases[] = {
        {"tcp://pier-7.example:4001", true, Mode::Raw, "pier-7.example", 4001},
        {"rfc2217://10.0.0.5:2217", true, Mode::ComPortControl, "10.0.0.5", 2217},
        {"tcp://[::1]:4001", true, Mode::Raw, "::1", 4001},
        {"tcp://host:65535", true, Mode::Raw, "host", 65535},
        {"tcp://host", false, {}, "", 0},
        {"tcp://host:", false, {}, "", 0},
        {"tcp://:4001", false, {}, "", 0},
        {"tcp://host:0", false, {}, "", 0},
        {"tcp://host:65536", false, {}, "", 0},
        {"tcp://host:40x1", false, {}, "", 0},
        {"tcp://::1:4001", false, {}, "", 0},
        {"telnet://host:23", false, {}, "", 0},
        {"/dev/ttyUSB0", false, {}, "", 0},
    };
    for (const auto& c : cases) {
        const auto address = qt::parseNetworkAddress(c.text);
        ASSERT_EQ(address.has_value(), c.valid) << c.text;
        if (!address) continue;
        EXPECT_EQ(address->mode, c.mode) << c.text;
        EXPECT_EQ(address->host, c.host) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
    }
    EXPECT_TRUE(qt::isNetworkDevice("tcp://host"));
    EXPECT_FALSE(qt::isNetworkDevice("/dev/ttyS0"));
}

// --- Telnet framing ------------------------------------------------------

TEST(TelnetCodec, DataBytesPassWithTheEscapeUndoneInAnySplit) {
    // 4A FF FF 80 is the data 4A FF 80; a COM-port reply and a NOP sit between.
    const Bytes wire = {0x4A, 255, 255, 0x80, 255, 250, 44, 101, 0, 0, 0x25, 0x80, 255, 240, 255, 241, 0x01};
    for (std::size_t split = 0; split <= wire.size(); ++split) {
        TelnetCodec codec;
        Bytes data, answers;
        codec.receive(wire.data(), split, data, answers);
        codec.receive(wire.data() + split, wire.size() - split, data, answers);
        EXPECT_EQ(data, (Bytes{0x4A, 0xFF, 0x80, 0x01})) << "split at " << split;
        EXPECT_TRUE(answers.empty()) << "split at " << split;
        ASSERT_EQ(codec.comPortReplies().size(), 1u) << "split at " << split;
        EXPECT_EQ(codec.comPortReplies()[0], (TelnetCodec::ComPortReply{101, {0, 0, 0x25, 0x80}}));
    }
    Bytes out;
    for (std::uint8_t b : {0x00, 0xFF, 0xFE}) TelnetCodec::appendData(out, b);
    EXPECT_EQ(out, (Bytes{0x00, 0xFF, 0xFF, 0xFE}));
}

TEST(TelnetCodec, NegotiationIsAnsweredOnceAndComPortControlNoted) {
    struct Case {
        const char* name;
        Bytes from;
        Bytes answers;
        std::optional<bool> comPort;
    };
    const Case cases[] = {
        {"server takes COM-port control", {255, 253, 44}, {}, true},
        {"server refuses it", {255, 254, 44}, {}, false},
        // What ser2net sends first: WILL SGA, DO SGA, WILL ECHO, DONT ECHO, DO BINARY, WILL BINARY.
        {"greeting",
         {255, 251, 3, 255, 253, 3, 255, 251, 1, 255, 254, 1, 255, 253, 0, 255, 251, 0},
         {255, 253, 3, 255, 251, 3, 255, 254, 1},
         std::nullopt},
        {"asked again, no second answer",
         {255, 253, 3, 255, 253, 3, 255, 251, 3, 255, 251, 3},
         {255, 251, 3, 255, 253, 3},
         std::nullopt},
        {"unknown option asked for", {255, 253, 24}, {255, 252, 24}, std::nullopt},
    };
    for (const auto& c : cases) {
        TelnetCodec codec;
        Bytes data, answers;
        codec.receive(c.from.data(), c.from.size(), data, answers);
        EXPECT_TRUE(data.empty()) << c.name;
        EXPECT_EQ(answers, c.answers) << c.name;
        EXPECT_EQ(codec.comPortAccepted(), c.comPort) << c.name;
    }
}

TEST(TelnetCodec, LineSettingsAreThoseOfTheLocalPort) {
    const Bytes expected = {255, 250, 44, 1, 0,  0,   0x25, 0x80, 255, 240,  // 9600 baud
                            255, 250, 44, 2, 8,  255, 240,                   // 8 data bits
                            255, 250, 44, 3, 1,  255, 240,                   // no parity
                            255, 250, 44, 4, 1,  255, 240,                   // 1 stop bit
                            255, 250, 44, 5, 1,  255, 240,                   // no flow control
                            255, 250, 44, 5, 8,  255, 240,                   // DTR on
                            255, 250, 44, 5, 11, 255, 240};                  // RTS on
    EXPECT_EQ(TelnetCodec::lineSettings(true), expected);
    EXPECT_EQ(TelnetCodec::lineSettings(false)[42], 9) << "DTR off";
}

// --- Raw TCP against zrk-sim ---------------------------------------------

TEST(TcpLine, TransactionsOverTcpWithAOneWayDelay) {
    SimProcess sim({"--tcp", "0", "--delay", "20"});
    ASSERT_EQ(sim.device().rfind("tcp://127.0.0.1:", 0), 0u) << sim.device();
    NetLine line(sim.device());
    line.link.AbrirCom();
    for (int address : {254, 255, 0x20}) {
        const auto reply = line.link.EnviarComando(link::readMemoryFrame(address));
        EXPECT_EQ(reply.Resultado, link::kAck) << address;
    }
    line.link.CerrarCom();
    EXPECT_TRUE(line.statuses.empty());
}

// A reply sent twice at once reaches us in one segment; the second copy must
// not be taken as the answer to the next question.
TEST(TcpLine, ASecondReplyInTheSameSegmentIsNotTheNextReply) {
    SimProcess clean({"--tcp", "0"});
    NetLine reference(clean.device());
    reference.link.AbrirCom();
    const auto expected = reference.link.EnviarComando(link::readMemoryFrame(255));
    reference.link.CerrarCom();

    SimProcess sim({"--tcp", "0", "--fault", "duplicate=1:0"});
    NetLine line(sim.device());
    line.link.AbrirCom();
    const auto first = line.link.EnviarComando(link::readMemoryFrame(254));
    const auto second = line.link.EnviarComando(link::readMemoryFrame(255));
    line.link.CerrarCom();
    EXPECT_EQ(first.Resultado, link::kAck);
    ASSERT_EQ(second.Resultado, link::kAck);
    EXPECT_EQ(link::replyByte(second), link::replyByte(expected));
    EXPECT_EQ(second.Dato2, expected.Dato2);
}

TEST(TcpLine, ConnectionFailuresNameTheAddress) {
    // Refused: nothing listens on a port that was free a moment ago.
    const std::string refused = "tcp://127.0.0.1:" + std::to_string(freeLocalPort());
    // Timed out: a listener whose queue is full lets the handshake hang.
    const int full = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(full, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(full, 0), 0);
    ::getsockname(full, reinterpret_cast<sockaddr*>(&address), &length);
    const std::uint16_t fullPort = ntohs(address.sin_port);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {  // non-blocking connects fill the queue
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(s);
    }
    struct Case {
        std::string device;
        Reason reason;
    };
    const Case cases[] = {
        {refused, Reason::Unreachable},
        {"tcp://127.0.0.1:" + std::to_string(fullPort), Reason::ConnectTimeout},
        {"tcp://127.0.0.1", Reason::BadAddress},
    };
    for (const auto& c : cases) {
        qt::TcpLine line(c.device);
        try {
            line.open(true, 300);
            ADD_FAILURE() << "connected to " << c.device;
        } catch (const platform::PortError& e) {
            EXPECT_EQ(e.reason(), c.reason) << c.device << ": " << e.what();
            EXPECT_EQ(e.details().at(0), c.device);
            EXPECT_NE(std::string(e.what()).find(c.device), std::string::npos) << e.what();
        }
        EXPECT_FALSE(line.isOpen());
    }
    for (int s : fillers) ::close(s);
    ::close(full);
}

TEST(TcpLine, ADroppedConnectionIsALostLineNotATimeout) {
    SimProcess sim({"--tcp", "0", "--fault", "disconnect-after=1"});
    NetLine line(sim.device());
    line.link.AbrirCom();
    EXPECT_EQ(line.link.EnviarComando(link::readMemoryFrame(254)).Resultado, link::kAck);
    try {
        for (int i = 0; i < 3; ++i) line.link.EnviarComando(link::readMemoryFrame(255));
        FAIL() << "the dropped connection went unnoticed";
    } catch (const platform::PortError& e) {
        EXPECT_EQ(e.reason(), Reason::ConnectionLost) << e.what();
        EXPECT_NE(std::string(e.what()).find(sim.device()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(line.statuses.empty()) << "the loss ends the operation at once, not after timeouts";
    EXPECT_FALSE(line.port.isOpen());
}

TEST(Zrkctl, ReadsWritesAndVerifiesOverTcp) {
    SimProcess sim({"--tcp", "0", "--delay", "5"});
    QTemporaryDir data;
    const CtlRun set = zrkctl(data, sim.device(), {"set", "TPWMLed=81", "TVueltasError=4"});
    EXPECT_EQ(set.code, 0) << set.err;
    const CtlRun readRun = zrkctl(data, sim.device(), {"--json", "read"});
    EXPECT_EQ(readRun.code, 0) << readRun.err;
    EXPECT_NE(readRun.out.find("\"TPWMLed\": \"81\""), std::string::npos) << readRun.out;
    EXPECT_NE(readRun.out.find("\"TVueltasError\": \"4\""), std::string::npos) << readRun.out;
}

// The frames zrkctl sends for `args`, counted from its trace.
int framesOf(const std::string& device, const QStringList& args) {
    QTemporaryDir data;
    const QString trace = data.filePath("trace.txt");
    const CtlRun run = zrkctl(data, device, QStringList{"--trace", trace} + args);
    QFile file(trace);
    if (run.code != 0 || !file.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(file.readAll().count(" TX "));
}

const QStringList kFourFields = {"set", "TPWMLed=81", "TVueltasError=4", "TTiempoLampara1=4", "TTiempoLampara2=3"};

// The frames before the first cell of that set goes out: identification,
// the fields' cells, and the unit's number again (two cells).
int framesBeforeTheWrite() {
    QStringList get = {"get"};
    for (int i = 1; i < kFourFields.size(); ++i) get << kFourFields[i].section('=', 0, 0);
    SimProcess counting({"--tcp", "0"});
    const int reading = framesOf(counting.device(), get);
    return reading < 0 ? -1 : reading + 2;
}

// The write record of a set that lost its line: lines that say "failed"
// (never sent) and lines of cells that were written.
void expectFailedAndWrittenLines(const std::vector<std::string>& log) {
    int failed = 0, written = 0;
    for (const auto& line : log) {
        if (line.find("\tfailed\t") != std::string::npos) ++failed;
        if (line.find("\twritten, not verified\t") != std::string::npos ||
            line.find("\tverified\t") != std::string::npos)
            ++written;
    }
    std::string shown;
    for (const auto& line : log) shown += "  " + line + "\n";
    EXPECT_GE(failed, 1) << "record:\n" << shown;
    EXPECT_GE(written, 1) << "record:\n" << shown;
    std::cout << "write record after the drop:\n" << shown;
}

// The connection drops after two cells of a write went out: zrkctl stops at
// once, names the address, and the write record says which cells were
// written and which not.
TEST(Zrkctl, ADropMidWriteLeavesFailedLinesInTheRecord) {
    const int before = framesBeforeTheWrite();
    ASSERT_GT(before, 0);
    SimProcess sim({"--tcp", "0", "--fault", "disconnect-after=" + std::to_string(before + 2)});
    QTemporaryDir data;
    const CtlRun run = zrkctl(data, sim.device(), kFourFields);
    EXPECT_EQ(run.code, 3) << run.out << run.err;
    EXPECT_NE(run.err.find(sim.device()), std::string::npos) << run.err;
    expectFailedAndWrittenLines(writeLog(data));
}

// --- COM-port control against our scripted server -------------------------

TEST(ComPortControl, TheLineIsSetUpAndDataPassesWithFFDoubled) {
    SimProcess sim({"--tcp", "0"});
    ComPortServer server(portOf(sim.device()));
    NetLine line(server.address());
    line.link.AbrirCom();
    int answered = 0;
    for (int address = 0; address < 256; address += 17)
        answered += line.link.EnviarComando(link::readMemoryFrame(address)).Resultado == link::kAck;
    line.link.CerrarCom();
    EXPECT_EQ(answered, 16);
    EXPECT_TRUE(line.statuses.empty());
    const auto commands = server.commands();
    EXPECT_EQ(commands, (std::vector<ComPortServer::Command>{
                            {1, {0, 0, 0x25, 0x80}}, {2, {8}}, {3, {1}}, {4, {1}}, {5, {1}}, {5, {8}}, {5, {11}}}));
}

TEST(ComPortControl, AServerWithoutTheOptionIsRefusedByName) {
    SimProcess sim({"--tcp", "0"});
    ComPortServer server(portOf(sim.device()), {.takeComPort = false, .acknowledge = false});
    NetLine line(server.address());
    try {
        line.link.AbrirCom();
        FAIL() << "opened without COM-port control";
    } catch (const platform::PortError& e) {
        EXPECT_EQ(e.reason(), Reason::NoComPortControl);
        EXPECT_NE(std::string(e.what()).find(server.address()), std::string::npos) << e.what();
    }
}

TEST(Zrkctl, ReadsThroughOurComPortServer) {
    SimProcess sim({"--tcp", "0"});
    ComPortServer server(portOf(sim.device()), {.takeComPort = true, .acknowledge = false});
    QTemporaryDir data;
    const CtlRun readRun = zrkctl(data, server.address(), {"--json", "read"});
    EXPECT_EQ(readRun.code, 0) << readRun.err;
    EXPECT_NE(readRun.out.find("\"TPWMLed\""), std::string::npos) << readRun.out;
    EXPECT_GT(server.doubledToClient() + server.doubledFromClient(), 0) << "no 0xFF crossed the line";
}

// --- Debian's ser2net in front of zrk-sim's pseudo-terminal ---------------

TEST(Ser2net, RawAndComPortControlReadAUnit) {
    if (!Ser2net::installed()) GTEST_SKIP() << "ser2net is not installed (scripts/install-deps.sh installs it)";
    SimProcess sim;
    ASSERT_FALSE(sim.device().empty());
    for (const bool comPort : {false, true}) {
        Ser2net ser2net(sim.device(), comPort);
        ASSERT_TRUE(ser2net.started()) << ser2net.address();
        QTemporaryDir data;
        const CtlRun readRun = zrkctl(data, ser2net.address(), {"--json", "read"});
        EXPECT_EQ(readRun.code, 0) << ser2net.address() << ": " << readRun.err;
        EXPECT_NE(readRun.out.find("\"TPWMLed\""), std::string::npos) << readRun.out;
    }
}

TEST(Ser2net, WritesAndVerifiesThroughRawMode) {
    if (!Ser2net::installed()) GTEST_SKIP() << "ser2net is not installed (scripts/install-deps.sh installs it)";
    SimProcess sim;
    Ser2net ser2net(sim.device(), false);
    ASSERT_TRUE(ser2net.started());
    QTemporaryDir data;
    const CtlRun set = zrkctl(data, ser2net.address(), {"set", "TPWMLed=81"});
    EXPECT_EQ(set.code, 0) << set.err;
    const CtlRun get = zrkctl(data, ser2net.address(), {"get", "TPWMLed"});
    EXPECT_EQ(get.code, 0) << get.err;
    EXPECT_EQ(get.out, "TPWMLed: 81\n");
}

// The unit's line drops behind ser2net after two cells of a write went out.
TEST(Ser2net, ADroppedConnectionMidWriteLeavesFailedLines) {
    if (!Ser2net::installed()) GTEST_SKIP() << "ser2net is not installed (scripts/install-deps.sh installs it)";
    const int before = framesBeforeTheWrite();
    ASSERT_GT(before, 0);
    SimProcess sim({"--fault", "disconnect-after=" + std::to_string(before + 2)});
    Ser2net ser2net(sim.device(), false);
    ASSERT_TRUE(ser2net.started());
    QTemporaryDir data;
    const CtlRun run = zrkctl(data, ser2net.address(), kFourFields);
    EXPECT_NE(run.code, 0) << run.out << run.err;
    EXPECT_NE(run.err.find(ser2net.address()), std::string::npos) << run.err;
    expectFailedAndWrittenLines(writeLog(data));
}

}  // namespace
}  // namespace zrk::test
