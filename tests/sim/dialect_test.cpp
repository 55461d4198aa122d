#include "sim/dialect.h"

#include <gtest/gtest.h>

#include "sim/simulated_unit.h"
#include "sim/unit_link.h"

namespace zrk::sim {
namespace {

TEST(Dialect, ReadsWhatItDescribesAndNamesWhatItRefuses) {
    for (const char* text : {"plain", "status:echo=no", "trailer=2", "header=5A4B,check=sum", "check=const:5A",
                             "read:check=skip-data3,segment-read:echo=no,gap=3,ident:delay=1900", "check=crc8"}) {
        const Dialect dialect = parseDialect(text);
        EXPECT_EQ(parseDialect(dialect.describe()), dialect) << text;
    }
    EXPECT_TRUE(parseDialect("plain").plain());
    EXPECT_TRUE(parseDialect("status:echo=no").of(1).echo) << "a kind given applies to it alone";
    EXPECT_FALSE(parseDialect("status:echo=no").of(5).echo);
    EXPECT_EQ(parseDialect("trailer=2,plain").describe(), "plain");
    for (const char* bad : {"echo=maybe", "status:colour=red", "kind:echo=no", "header=5A", "check=md5", "trailer=65",
                            "delay=2500", "gap", "status:"}) {
        EXPECT_THROW(parseDialect(bad), FaultSpecError) << bad;
    }
}

// The shaped reply to "read address 9" holding 0x40.
TEST(Dialect, ShapesTheBytesTheRulesLeaveOpen) {
    const Frame reply = makeFrame(0, 1, 9, 0x40);
    struct Case {
        const char* dialect;
        std::vector<std::uint8_t> bytes;
    };
    const std::uint8_t skip = 255 ^ 1 ^ 9;
    const Case cases[] = {
        {"plain", {74, 88, 0, 0, 1, 9, 0x40, reply[7]}},
        {"header=5A4B", {0x5A, 0x4B, 0, 0, 1, 9, 0x40, reply[7]}},
        {"check=sum", {74, 88, 0, 0, 1, 9, 0x40, 1 + 9 + 0x40}},
        {"check=skip-data3", {74, 88, 0, 0, 1, 9, 0x40, skip}},
        {"check=const:5A", {74, 88, 0, 0, 1, 9, 0x40, 0x5A}},
        {"echo=no", {74, 88, 0, 0, 7, 0xA5, 0x40, static_cast<std::uint8_t>(255 ^ 7 ^ 0xA5 ^ 0x40)}},
        {"trailer=3", {74, 88, 0, 0, 1, 9, 0x40, reply[7], 0x0D, 0x0A, 0x0D}},
    };
    for (const auto& c : cases) EXPECT_EQ(shapeReply(parseDialect(c.dialect).of(1), reply, 7), c.bytes) << c.dialect;
}

TEST(Dialect, TimingAndFaultsOnTopOfIt) {
    DeviceModel device;
    device.setInUse(9, true);
    device.setMemory(9, 0x40);
    SimulatedUnit unit(device);
    unit.setDialect(parseDialect("read:gap=3,read:delay=100,trailer=2"));
    UnitLink link(unit, 0.002);
    for (const auto byte : makeCommand(1, 9, 0)) link.receive(byte, 1.0);
    const auto bytes = link.takeBytesUpTo(10.0);
    ASSERT_EQ(bytes.size(), 10u);
    EXPECT_NEAR(bytes.front().time, 1.0 + 0.002 + 0.100 + UnitLink::kByteSeconds, 1e-9);
    EXPECT_NEAR(bytes[1].time - bytes[0].time, UnitLink::kByteSeconds + 0.003, 1e-9);
    // A fault spoils what the dialect shaped: no answer at all.
    unit.setFaults(parseFaults({"no-answer"}));
    for (const auto byte : makeCommand(1, 9, 0)) link.receive(byte, 11.0);
    EXPECT_TRUE(link.takeBytesUpTo(20.0).empty());
}

}  // namespace
}  // namespace zrk::sim
