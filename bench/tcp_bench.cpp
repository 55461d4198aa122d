// A full read of a unit with every address in use, over TCP to zrk-sim
// serving the line as a serial server's raw mode does, with a one-way delay
// of 0, 20 and 100 ms. The floor of a transaction adds the delay twice (the
// frame out, the reply back) to what a local line needs. Prints figures.
#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "ops/parameter_memory.h"

using namespace zrk;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    constexpr double kLatency = 0.002;
    constexpr int kTransactions = 32 + 256;  // identify, then every address
    bool ok = true;
    std::printf("full read over TCP (identify 32 + 256 addresses), unit latency %.0f ms\n", kLatency * 1000);
    std::printf("%10s %10s %10s %8s %8s\n", "delay", "wall", "floor", "ratio", "CPU");
    for (const int delayMs : {0, 20, 100}) {
        test::SimProcess sim(
            {"--scenario", "all-addresses", "--latency", "2", "--tcp", "0", "--delay", std::to_string(delayMs)});
        if (sim.device().empty()) {
            std::fprintf(stderr, "tcp_bench: zrk-sim did not start\n");
            return 1;
        }
        bench::ProgramRig rig(sim.device());
        const double wall0 = rig.clock.now(), cpu0 = bench::cpuSeconds();
        const auto read = ops::readUnit(rig.program.state);
        const double wall = rig.clock.now() - wall0, cpu = bench::cpuSeconds() - cpu0;
        const double floor = kTransactions * (16 * bench::kByteSeconds + kLatency + 0.020 + 2 * (delayMs / 1000.0));
        std::printf("%7d ms %8.3f s %8.3f s %8.4f %6.2f %%%s\n", delayMs, wall, floor, wall / floor, 100.0 * cpu / wall,
                    read == ops::End::Done ? "" : "  FAILED");
        ok = ok && read == ops::End::Done;
    }
    return ok ? 0 : 1;
}
