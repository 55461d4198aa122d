// The automatic modes keep what they poll, with its time: an answer as its
// value, no answer as a gap, what was not asked as neither.
#include "ops/value_recording.h"

#include <gtest/gtest.h>

#include "live_program.h"
#include "sim/scenario.h"
#include "virtual_timers.h"

namespace zrk::test {
namespace {

using history::columnOf;
using history::Kind;

PortFactory silentUnit() {
    return [](VirtualClock& clock) -> std::unique_ptr<platform::SerialPort> {
        sim::Faults faults;
        faults.noAnswer = true;
        return std::make_unique<sim::SimulatedPort>(clock, sim::loadScenarioByName("led-lantern").device, faults);
    };
}

int lampColumn(const form::FrmMain& frm, const std::string& lit) {
    const auto& rows = frm.lampRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].lit->name() == lit) return columnOf(Kind::Lamp, static_cast<int>(i));
    return -1;
}

TEST(ValueRecording, AutomaticModeKeepsEachPollWithItsTime) {
    LiveProgram started(simulatedUnit());
    auto& frm = started.frm();
    auto& clock = started.machine.clock;
    auto& device = started.sim().device();
    device.setPresentSpeed(1234);
    device.setPresentCurrent(56);
    device.setStatusA(sim::DeviceModel::kStatusOn);
    ops::setTickBoxes(frm, {true, true, true, false});
    frm.ComboTipoCambiador.setListIndex(1);
    frm.TTiempoModoVerboso.setText("1");
    VirtualTimers timers(frm, clock, {&frm.TimerEstado});
    const double t0 = clock.now();

    frm.CModoVerboso.Click();
    timers.runUntil(t0 + 3.5);
    frm.Command1.Click();
    timers.runUntil(t0 + 10);

    const auto& history = started.program->state.history;
    ASSERT_EQ(history.size(), 3u);
    for (std::size_t i = 0; i < history.size(); ++i) {
        const auto& sample = history[i];
        EXPECT_NEAR(sample.seconds - t0, static_cast<double>(i + 1), 0.01);
        EXPECT_NEAR(*sample.value(history::kSpeedColumn), 12.34, 1e-4);
        EXPECT_NEAR(*sample.value(history::kCurrentColumn), 0.56, 1e-4);
        EXPECT_FALSE(sample.wasAsked(history::kLedCurrentColumn)) << "its box is clear";
        EXPECT_EQ(sample.value(lampColumn(frm, "LedOn")), 1.0);
        EXPECT_EQ(sample.value(lampColumn(frm, "LedMotorOn")), 0.0);
        for (const auto& lamp : ops::byteBLamps(1)) EXPECT_TRUE(sample.wasAsked(lampColumn(frm, lamp.lit)));
        EXPECT_FALSE(sample.wasAsked(lampColumn(frm, "LedRojoPrealarmaLampara"))) << "not this changer's";
        EXPECT_FALSE(sample.wasAsked(columnOf(Kind::Input, 0)));
    }
    // The wall time follows the steady clock.
    EXPECT_DOUBLE_EQ(history.wallTime(history[1].seconds) - history.wallTime(history[0].seconds),
                     history[1].seconds - history[0].seconds);
}

TEST(ValueRecording, APollWithoutAnswerIsAGapNotAZero) {
    LiveProgram started(silentUnit());
    auto& frm = started.frm();
    ops::setTickBoxes(frm, {true, true, true, true});
    frm.ComboTipoCambiador.setListIndex(0);
    frm.TTiempoModoVerboso.setText("1");
    VirtualTimers timers(frm, started.machine.clock, {&frm.TimerEstado});
    frm.CModoVerboso.Click();
    timers.runUntil(started.machine.clock.now() + 1.5);
    frm.Command1.Click();

    const auto& history = started.program->state.history;
    ASSERT_EQ(history.size(), 1u);
    int asked = 0;
    for (int column = 0; column < history::kColumns; ++column) {
        if (!history[0].wasAsked(column)) continue;
        ++asked;
        EXPECT_FALSE(history[0].value(column)) << "column " << column;
    }
    EXPECT_EQ(asked, 3 + 3 + static_cast<int>(ops::byteBLamps(0).size()));
}

TEST(ValueRecording, AutomaticRefreshKeepsInputsAndOutputs) {
    LiveProgram started(simulatedUnit());
    auto& frm = started.frm();
    auto& device = started.sim().device();
    device.setInputsByte(0b101);
    device.setOutput(11, true);
    VirtualTimers timers(frm, started.machine.clock, {&frm.tmrSpoolValoresInstantaneos});
    frm.btnSpoolValorInstantaneo.Click();
    timers.runUntil(started.machine.clock.now() + 2.5);
    frm.btnSpoolValorInstantaneo.Click();

    const auto& history = started.program->state.history;
    ASSERT_EQ(history.size(), 2u);
    const auto& sample = history.newest();
    const double inputs[] = {1, 0, 1, 0, 0, 0, 0, 0};
    for (int i = 0; i < history::kInputs; ++i) EXPECT_EQ(sample.value(columnOf(Kind::Input, i)), inputs[i]) << i;
    EXPECT_EQ(sample.value(columnOf(Kind::Output, 10)), 1.0);
    EXPECT_EQ(sample.value(columnOf(Kind::Output, 9)), 0.0);
    EXPECT_FALSE(sample.wasAsked(history::kSpeedColumn));
}

TEST(ValueRecording, ColumnsAreNamedByCaptionAndUnit) {
    LiveProgram started(simulatedUnit());
    const auto names = ops::columnNames(started.program->state);
    const auto& frm = started.frm();
    EXPECT_EQ(names[history::kSpeedColumn], "Instant speed (RPM)");
    EXPECT_EQ(names[history::kCurrentColumn], "LED instant current (A)") << "the caption's trailing blank goes";
    EXPECT_EQ(names[static_cast<std::size_t>(columnOf(Kind::Lamp, 0))],
              frm.lampRows()[0].caption->Caption() + " (0/1)");
    EXPECT_EQ(names[static_cast<std::size_t>(columnOf(Kind::Input, 7))], "Entrada externa 8 (0/1)");
    EXPECT_EQ(names[static_cast<std::size_t>(columnOf(Kind::Output, 0))], "Salida 1 (0/1)");
    EXPECT_EQ(names[static_cast<std::size_t>(columnOf(Kind::Output, 10))], "Salida 11 (0/1)");
    for (const auto& name : names) EXPECT_NE(name.find(" ("), std::string::npos) << name;
}

}  // namespace
}  // namespace zrk::test
