// Units that shape their replies in their own ways where the line's rules
// leave them free (header, echo of the question, check byte, trailer,
// timing), each through every procedure zrkctl has. Each must give exactly
// what the plain unit gives, at the cost of a few extra transactions while
// the link learns the unit's ways.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <iostream>
#include <regex>

#include "ctl_fixture.h"
#include "error_paths.h"
#include "files/write_record.h"
#include "sim/dialect.h"

namespace zrk::test {
namespace {

struct DialectCase {
    const char* name;
    const char* dialect;
};

const DialectCase kDialects[] = {
    {"plain", "plain"},
    {"no echo in status replies", "status:echo=no"},
    {"no echo anywhere", "echo=no"},
    {"CR LF after every reply", "trailer=2"},
    {"CR LF after status replies only", "status:trailer=2"},
    {"a header of its own", "header=5A4B"},
    {"an additive check byte", "check=sum"},
    {"a check byte without the data byte", "check=skip-data3"},
    {"a constant check byte", "check=const:5A"},
    {"a check byte of a rule of its own", "check=crc8"},
    {"bytes trickled 3 ms apart", "gap=3"},
    {"replies 1.9 s late", "delay=1900"},
    {"header, no status echo and CR LF", "header=5A4B,status:echo=no,trailer=2"},
    {"additive check, 5 trailing bytes, trickled", "check=sum,trailer=5,gap=2"},
    {"every family its own way",
     "read:check=skip-data3,write:trailer=1,status:echo=no,status:trailer=2,ident:header=0000,"
     "segment-read:echo=no,segment-write:check=sum,remote:check=const:00"},
};

// Every procedure, in an order that leaves each unit the same way.
const std::vector<std::vector<std::string>> kSteps = {
    {"identify"},
    {"read", "-o", "@/read.zrk"},
    {"get", "TVelocidadUsuario1", "ComboTipoMotor", "TLuxON"},
    {"set", "TVelocidadUsuario1=15.5", "ComboTipoMotor=2"},
    {"write", "@/changed.zrk"},
    {"status"},
    {"io"},
    {"command", "changer-on"},
    {"command", "changer-off"},
    {"command", "normal"},
    {"command", "day"},
    {"command", "night"},
    {"command", "mains-fail-on"},
    {"command", "mains-fail-off"},
    {"command", "motor1"},
    {"command", "motor2"},
    {"table", "read"},
    {"table", "write", "@/table.json"},
    {"report", "-o", "@/visit.html", "--table", "--io", "--engineer", "E", "--site", "S"},
};

// Times and dates differ from run to run; what is said must not.
// Neither do the test's folders.
std::string withoutTimes(const std::string& text) {
    static const std::regex times(
        R"(/tmp/zrk-test-[0-9-]+|\d{8}-\d{6}|\d{4}-\d{2}-\d{2}|\d{1,2}:\d{2}(:\d{2})?([+-]\d{4})?|\d+(\.\d+)? s\b)");
    return std::regex_replace(text, times, "#");
}

struct StepRun {
    int code = 0;
    std::string out, err;
    std::size_t frames = 0;
};

struct UnitRun {
    std::vector<StepRun> steps;
    std::array<std::uint8_t, 256> memory{};
    std::vector<std::uint8_t> segments;
    std::string readFile, report;
    std::vector<std::string> record;
};

UnitRun runAll(const char* dialect) {
    Ctl cli;
    cli.started.program->LoadWithoutWindow();
    auto& unit = cli.started.port<sim::SimulatedPort>().unit();
    unit.setDialect(sim::parseDialect(dialect));
    writeSweepInputs(cli.started.machine.folder);
    const std::string folder = cli.started.machine.folder.path().string();
    UnitRun run;
    for (const auto& step : kSteps) {
        std::vector<std::string> args;
        for (const auto& a : step) args.push_back(a[0] == '@' ? folder + a.substr(1) : a);
        const auto before = unit.framesReceived();
        StepRun s;
        s.code = cli.run(args);
        s.out = withoutTimes(cli.out.str());
        s.err = withoutTimes(cli.err.str());
        s.frames = unit.framesReceived() - before;
        run.steps.push_back(s);
    }
    for (int a = 0; a < 256; ++a) run.memory[static_cast<std::size_t>(a)] = cli.device().memory(a);
    for (int t = 1; t <= 4; ++t)
        for (int o = 0; o < 256; ++o) run.segments.push_back(cli.device().segment(t, o));
    run.readFile = fileText(cli.path("read.zrk"));
    run.report = withoutTimes(fileText(cli.path("visit.html")));
    for (const auto& line : files::WriteRecord(cli.started.machine.platform.info.dataFolder).read())
        run.record.push_back(line.field + " " + line.unitValue + " " + line.written + " " + line.outcome + " " +
                             files::cellsText(line.cells));
    return run;
}

std::string stepName(std::size_t i) {
    std::string name;
    for (const auto& a : kSteps[i]) name += (name.empty() ? "" : " ") + (a[0] == '@' ? a.substr(2) : a);
    return name;
}

struct DialectMatrix : ::testing::TestWithParam<DialectCase> {};

TEST_P(DialectMatrix, GivesThePlainUnitsResults) {
    static const UnitRun plain = runAll("plain");
    for (const auto& s : plain.steps) ASSERT_EQ(s.code, cli::kOk) << s.err;
    ASSERT_FALSE(plain.record.empty()) << "the steps write to the unit";
    std::size_t plainFrames = 0;
    for (const auto& s : plain.steps) plainFrames += s.frames;

    const DialectCase& d = GetParam();
    const UnitRun run = runAll(d.dialect);
    std::size_t frames = 0;
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        const StepRun& got = run.steps[i];
        const StepRun& want = plain.steps[i];
        EXPECT_EQ(got.code, want.code) << stepName(i) << ": " << got.err;
        EXPECT_EQ(got.out, want.out) << stepName(i);
        EXPECT_EQ(got.err, want.err) << stepName(i);
        // The link pays two attempts for each habit the unit breaks alike,
        // once per family; never more than a few a step.
        EXPECT_LE(got.frames, want.frames + 6) << stepName(i);
        frames += got.frames;
    }
    EXPECT_EQ(run.memory, plain.memory);
    EXPECT_EQ(run.segments, plain.segments);
    EXPECT_EQ(run.readFile, plain.readFile);
    EXPECT_EQ(run.report, plain.report);
    EXPECT_EQ(run.record, plain.record);
    EXPECT_LE(frames, plainFrames + 2 * 2 * 7) << "two habits in each of seven families at the most";
    std::cout << "dialect " << d.dialect << ": " << frames << " frames, " << plainFrames << " on the plain unit\n";
}

INSTANTIATE_TEST_SUITE_P(Units, DialectMatrix, ::testing::ValuesIn(kDialects),
                         [](const ::testing::TestParamInfo<DialectCase>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
}  // namespace zrk::test
