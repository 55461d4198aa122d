// The automatic mode's poll period with the plot of live values open,
// against the same polling with it closed, over the real serial path to
// zrk-sim with wire timing. Prints figures. Runs on any Qt platform;
// QT_QPA_PLATFORM=offscreen works without a display.
//
//   plot_bench [MINUTES] [--screenshot FILE.png]
//
// Each run lasts MINUTES (default 10). Half-way through each run the unit gets
// a remote command, as from its button: "mains failure off" with the plot
// closed, "on" with it open, so a lamp changes on the plot;
// --screenshot saves the plot window at the end (under Xvfb, say).
#include <QApplication>
#include <QChart>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsScene>
#include <QMainWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_support.h"
#include "gui/view/value_plot_view.h"
#include "ops/device_operation.h"
#include "ops/remote_commands.h"
#include "ops/status_interrogation.h"

using namespace zrk;

namespace {

constexpr int kPeriodMilliseconds = 1000;

struct Periods {
    double mean = 0, p99 = 0, worst = 0;
    int polls = 0;
};

// Polls with the window's own kind of timer for `seconds`, as the automatic
// mode does, and measures the time between the polls the history kept.
Periods poll(bench::ProgramRig& rig, double seconds, const char* midwayCommand = nullptr) {
    auto& state = rig.program.state;
    const std::uint64_t before = state.history.added();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&state] { ops::TimerEstado_Timer(state); });
    // As an engineer would press the button, half-way through the run and
    // half a period after a poll, so that it holds up none.
    int ticks = 0;
    const int midway = static_cast<int>(seconds * 1000) / kPeriodMilliseconds / 2;
    QObject::connect(&timer, &QTimer::timeout, [&state, &ticks, midway, midwayCommand] {
        if (midwayCommand == nullptr || ++ticks != midway) return;
        QTimer::singleShot(kPeriodMilliseconds / 2, [&state, midwayCommand] {
            for (const auto& command : ops::remoteCommands())
                if (std::string(command.cliName) == midwayCommand)
                    ops::deviceOperation(state, [&] { ops::sendRemoteCommand(state, command); });
        });
    });
    timer.start(kPeriodMilliseconds);
    QEventLoop run;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &run, &QEventLoop::quit);
    run.exec();
    timer.stop();
    // The new polls are the newest; a full buffer dropped as many old ones.
    const auto added = static_cast<std::size_t>(state.history.added() - before);
    const std::size_t first = state.history.size() - std::min(added, state.history.size());
    std::vector<double> periods;
    for (std::size_t i = first + 1; i < state.history.size(); ++i) {
        periods.push_back(state.history[i].seconds - state.history[i - 1].seconds);
    }
    Periods out;
    out.polls = static_cast<int>(periods.size() + 1);
    if (periods.empty()) return out;
    for (double p : periods) out.mean += p / static_cast<double>(periods.size());
    out.p99 = bench::percentile(periods, 0.99);
    out.worst = bench::percentile(periods, 1.0);
    return out;
}

void report(const char* what, const Periods& p, double cpu, double wall) {
    std::printf("%-36s polls %5d  period mean %.4f s  p99 %.4f s  worst %.4f s  CPU %5.2f %%\n", what, p.polls, p.mean,
                p.p99, p.worst, 100.0 * cpu / wall);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    double minutes = 10.0;
    QString screenshot;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--screenshot" && i + 1 < argc)
            screenshot = QString::fromLocal8Bit(argv[++i]);
        else
            minutes = std::atof(argv[i]);
    }
    if (!(minutes > 0)) {
        std::fprintf(stderr, "usage: plot_bench [MINUTES] [--screenshot FILE.png]\n");
        return 2;
    }
    test::SimProcess sim({"--scenario", "rotating-lantern", "--latency", "2"});
    if (sim.device().empty()) {
        std::fprintf(stderr, "plot_bench: zrk-sim did not start\n");
        return 1;
    }
    bench::ProgramRig rig(sim.device());
    ops::setTickBoxes(rig.program.state.frm, {true, true, true, true});
    rig.program.state.frm.ComboTipoCambiador.setListIndex(1);
    QMainWindow mainWindow;
    auto* plot = new gui::ValuePlotView(rig.program, mainWindow);

    const double seconds = minutes * 60.0;
    double cpu0 = bench::cpuSeconds();
    const Periods closed = poll(rig, seconds, "mains-fail-off");
    report("plot closed", closed, bench::cpuSeconds() - cpu0, seconds);

    plot->show();
    plot->setSpanSeconds(0);  // everything kept: the most it ever draws
    cpu0 = bench::cpuSeconds();
    const Periods open = poll(rig, seconds, "mains-fail-on");
    report("plot open, everything kept", open, bench::cpuSeconds() - cpu0, seconds);
    std::printf("mean period open / closed: %.4f (target: within 1.02)\n", open.mean / closed.mean);
    std::printf("items in the charts' scenes: %lld\n",
                static_cast<long long>(plot->valueChart()->scene()->items().size() +
                                       plot->bandChart()->scene()->items().size()));
    if (!screenshot.isEmpty()) {
        plot->refresh();
        application.processEvents();
        std::printf("screenshot %s: %s\n", qPrintable(screenshot), plot->grab().save(screenshot) ? "saved" : "FAILED");
    }

    // The worst case: a full day kept, all of it shown. The buffer is filled
    // with a day of earlier polls; then a shorter run polls on.
    auto& history = rig.program.state.history;
    const double dayStart = history[0].seconds - static_cast<double>(history.capacity());
    std::vector<history::Sample> day;
    history::Sample sample = history.newest();
    for (std::size_t i = 0; i + history.size() < history.capacity(); ++i) {
        sample.seconds = dayStart + static_cast<double>(i);
        sample.set(history::kSpeedColumn, 3.0 + static_cast<double>(i % 600) / 100.0);
        day.push_back(sample);
    }
    for (std::size_t i = 0; i < history.size(); ++i) day.push_back(history[i]);
    history.clear();
    for (const auto& s : day) history.add(s);
    QElapsedTimer redraw;
    redraw.start();
    plot->refresh();
    application.processEvents();
    std::printf("one redraw of a full day (%zu polls), everything shown: %.1f ms\n", history.size(),
                static_cast<double>(redraw.nsecsElapsed()) / 1e6);
    const double fullDaySeconds = std::min(seconds, 120.0);
    cpu0 = bench::cpuSeconds();
    const Periods full = poll(rig, fullDaySeconds);
    report("plot open, a full day kept", full, bench::cpuSeconds() - cpu0, fullDaySeconds);
    std::printf("mean period full day / closed: %.4f\n", full.mean / closed.mean);
    return closed.polls > 1 && open.polls > 1 && full.polls > 1 ? 0 : 1;
}
