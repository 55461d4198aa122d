// Units that shape their replies in their own ways, over the real serial
// path against zrk-sim with wire timing: a full read and a status poll on
// each, against the plain unit. Prints the wall time of each and its ratio
// over the plain unit's: what the link pays to learn a unit's ways.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sstream>

#include "bench_support.h"
#include "cli/commands.h"

using namespace zrk;

namespace {

struct Figures {
    double read = 0, status = 0;
    bool ok = false;
};

double timed(bench::ProgramRig& rig, const std::vector<std::string>& args, bool& ok) {
    std::ostringstream out, err;
    cli::CommandContext context{rig.program, false, out, err};
    const double start = rig.clock.now();
    const int code = cli::runCommand(context, args);
    if (code != 0) {
        std::fprintf(stderr, "dialect_bench: exit %d: %s", code, err.str().c_str());
        ok = false;
    }
    return rig.clock.now() - start;
}

Figures measure(const char* dialect) {
    test::SimProcess sim({"--scenario", "led-lantern", "--latency", "1", "--dialect", dialect});
    Figures f;
    if (sim.device().empty()) {
        std::fprintf(stderr, "dialect_bench: zrk-sim did not start with --dialect %s\n", dialect);
        return f;
    }
    QTemporaryDir data;
    bench::ProgramRig rig(sim.device());
    rig.program.state.platform.info.dataFolder = data.path().toStdString();
    f.ok = true;
    // Each in a fresh program: the link learns the unit's ways anew.
    f.read = timed(rig, {"read", "-o", (data.path() + "/unit.zrk").toStdString()}, f.ok);
    bench::ProgramRig again(sim.device());
    again.program.state.platform.info.dataFolder = data.path().toStdString();
    f.status = timed(again, {"status"}, f.ok);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const char* const dialects[] = {
        "plain",
        "status:echo=no",
        "echo=no",
        "trailer=2",
        "header=5A4B",
        "check=sum",
        "check=skip-data3",
        "check=const:5A",
        "check=crc8",
        "gap=3",
        "header=5A4B,status:echo=no,trailer=2",
    };
    const Figures plain = measure("plain");
    if (!plain.ok) return 1;
    std::printf("%-40s %9s %7s %9s %7s\n", "dialect", "read s", "ratio", "status s", "ratio");
    bool ok = true;
    for (const char* dialect : dialects) {
        const Figures f = std::string(dialect) == "plain" ? plain : measure(dialect);
        ok = ok && f.ok;
        std::printf("%-40s %9.3f %7.3f %9.3f %7.3f%s\n", dialect, f.read, f.read / plain.read, f.status,
                    f.status / plain.status, f.ok ? "" : "  FAILED");
    }
    return ok ? 0 : 1;
}
