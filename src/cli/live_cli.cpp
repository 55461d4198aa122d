// zrkctl status and io: the interrogation and the instantaneous values.
#include "cli/live_cli.h"

#include <fstream>
#include <optional>

#include "app/program.h"
#include "cli/json.h"
#include "history/history_csv.h"
#include "link/protocol.h"
#include "ops/device_operation.h"
#include "ops/instant_values.h"
#include "ops/status_interrogation.h"
#include "ops/value_recording.h"

namespace zrk::cli {
namespace {

const char* lookName(ops::LampLook look) {
    switch (look) {
        case ops::LampLook::Lit:
            return "on";
        case ops::LampLook::Unlit:
            return "off";
        case ops::LampLook::Unknown:
            break;
    }
    return "unknown";
}

std::vector<std::string> captions(const form::ControlArray<form::LabelControl>& labels) {
    std::vector<std::string> out;
    for (int i : labels.indices()) out.push_back(labels(i).Caption());
    return out;
}

std::string jsonList(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (const auto& text : texts) out += (out.size() > 1 ? ", " : "") + jsonString(text);
    return out + "]";
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) out += (out.empty() ? "" : " ") + text;
    return out;
}

constexpr std::uint8_t kChangerTypeAddress = 27;

// Byte B means something else for each changer type; without --changer the
// lamps are read for the type the unit itself keeps, in one transaction.
// Returns kOk with the list set, or the exit code of the failure.
int useUnitsChangerType(CommandContext& c) {
    std::optional<link::RespuestaComando> reply;
    const auto ran = ops::deviceOperation(c.program.state, [&] {
        c.program.state.link.AbrirCom();
        reply = c.program.state.link.EnviarComando(link::readMemoryFrame(kChangerTypeAddress));
        c.program.state.link.CerrarCom();
    });
    if (!ran.done()) return kPortError;  // the message is already on stderr
    if (reply->Resultado != link::kAck) {
        c.err << "zrkctl: status: "
              << texts::fill(c.program.state.CargarTexto(texts::id::kChangerTypeUnreadable),
                             {std::to_string(kChangerTypeAddress), c.program.state.frm.status()})
              << "\n";
        return kNoAnswer;
    }
    auto& list = c.program.state.frm.ComboTipoCambiador;
    // A type the list does not have reads byte B as no type at all.
    const int type = link::replyByte(*reply);
    list.setListIndex(type < list.ListCount() ? type : -1);
    return kOk;
}

// A day at one poll a second is what the history keeps; a week is plenty
// for a CSV written as it goes.
constexpr int kLongestWatch = 7 * 24 * 60 * 60;

struct WatchOptions {
    int seconds = 0;
    std::optional<std::string> csv;  // "-": standard output
    bool io = false;
};

// 1 to kLongestWatch, else 0.
int wholeSeconds(const std::string& text) {
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int seconds = std::stoi(text);
    return seconds <= kLongestWatch ? seconds : 0;
}

std::string sampleLine(const history::ValueHistory& history, const history::Sample& sample,
                       const history::ColumnNames& keys, bool json) {
    std::string fields;
    for (int column = 0; column < history::kColumns; ++column) {
        if (!sample.wasAsked(column)) continue;
        const auto value = sample.value(column);
        const std::string number = value ? history::valueText(column, *value) : std::string();
        const std::string& key = keys[static_cast<std::size_t>(column)];
        if (json)
            fields += (fields.empty() ? "" : ", ") + jsonString(key) + ": " + (value ? number : "null");
        else
            fields += " " + key + "=" + (value ? number : "--");
    }
    const std::string time = history::sampleTime(history, sample);
    if (json) return "{\"time\": " + jsonString(time) + ", \"values\": {" + fields + "}}\n";
    return time + fields + "\n";
}

// Polls once a second for the given time: each poll one line on standard
// output and one row of the CSV, written as it comes so that an interrupted
// watch keeps what it saw. A poll without an answer is an empty cell and the
// watch goes on; exit 1 at the end when any poll missed something, 3 when
// the port failed.
int watchStatus(CommandContext& c, const WatchOptions& watch, const ops::StatusChoice& choice, bool changerGiven) {
    auto& state = c.program.state;
    std::ofstream file;
    std::ostream* csv = nullptr;
    if (watch.csv && *watch.csv == "-") {
        csv = &c.out;
    } else if (watch.csv) {
        file.open(*watch.csv, std::ios::binary | std::ios::trunc);
        if (!file) {
            c.err << "zrkctl: status: " << texts::fill(state.CargarTexto(texts::id::kCsvCannotWrite), {*watch.csv})
                  << "\n";
            return kPortError;
        }
        csv = &file;
    }
    // The file first: a name that cannot be written stops it before the unit is asked anything.
    if (choice.lamps && !changerGiven)
        if (const int code = useUnitsChangerType(c); code != kOk) return code;
    ops::setTickBoxes(state.frm, choice);
    const auto keys = ops::columnKeys(state.frm);
    if (csv) *csv << history::csvHeader(ops::columnNames(state)) << std::flush;

    auto& clock = state.platform.clock;
    const double start = clock.now();
    int missed = 0, portFailures = 0;
    for (int poll = 0; poll < watch.seconds; ++poll) {
        const double due = start + poll;
        while (clock.now() < due) state.platform.events.waitUntil(due);
        history::Sample sample = ops::askedByInterrogation(state, clock.now());
        const auto status = ops::CInterrogar_Click(state);
        ops::addStatus(state, status.payload, sample);
        portFailures += status == ops::End::PortError ? 1 : 0;
        if (watch.io) {
            const auto io = ops::btnVerValoresInstantaneos_Click(state);
            ops::addInstantValues(state, io.done(), sample);
            if (io == ops::End::PortError) ++portFailures;
            if (!io.done() && io != ops::End::PortError) c.err << "zrkctl: " << io.message << "\n";
        }
        // Whatever went unanswered is a gap in the sample.
        missed += sample.answered() ? 0 : 1;
        state.history.add(sample);
        if (csv) *csv << history::csvRow(state.history, sample, start) << std::flush;
        if (csv != &c.out) c.out << sampleLine(state.history, sample, keys, c.json) << std::flush;
    }
    if (csv == &file && !file) {
        c.err << "zrkctl: status: " << texts::fill(state.CargarTexto(texts::id::kCsvCannotWrite), {*watch.csv}) << "\n";
        return kPortError;
    }
    if (portFailures > 0) return kPortError;
    if (missed == 0) return kOk;
    c.err << "zrkctl: status: "
          << texts::fill(state.CargarTexto(texts::id::kWatchPollsMissed),
                         {std::to_string(missed), std::to_string(watch.seconds)})
          << "\n";
    return kNoAnswer;
}

}  // namespace

int statusCommand(CommandContext& c, const std::vector<std::string>& args) {
    ops::StatusChoice choice;
    bool any = false;
    bool changerGiven = false;
    WatchOptions watch;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--watch") {
            const std::string seconds = ++i < args.size() ? args[i] : std::string();
            watch.seconds = wholeSeconds(seconds);
            if (watch.seconds <= 0)
                return usageError(c,
                                  "status: --watch needs a number of seconds, 1 to " + std::to_string(kLongestWatch));
        } else if (a == "--csv") {
            if (++i >= args.size() || args[i].empty()) return usageError(c, "status: --csv needs a file name");
            watch.csv = args[i];
        } else if (a == "--io") {
            watch.io = true;
        } else if (a == "--lamps") {
            choice.lamps = any = true;
        } else if (a == "--current") {
            choice.current = any = true;
        } else if (a == "--speed") {
            choice.speed = any = true;
        } else if (a == "--led-current") {
            choice.ledCurrent = any = true;
        } else if (a == "--changer") {
            auto& list = c.program.state.frm.ComboTipoCambiador;
            const std::string entry = ++i < args.size() ? args[i] : std::string();
            if (entry.size() != 1 || entry[0] < '0' || entry[0] - '0' >= list.ListCount())
                return usageError(c, "status: --changer needs an entry of the changer-type list, 0 to " +
                                         std::to_string(list.ListCount() - 1));
            list.setListIndex(entry[0] - '0');
            changerGiven = true;
        } else {
            return usageError(c, "status: unknown option '" + a + "'");
        }
    }
    if (watch.seconds == 0 && (watch.io || watch.csv))
        return usageError(c, "status: --io and --csv go with --watch SECONDS");
    if (!any) choice = {true, true, true, true};
    if (watch.seconds > 0) return watchStatus(c, watch, choice, changerGiven);
    if (choice.lamps && !changerGiven)
        if (const int code = useUnitsChangerType(c); code != kOk) return code;
    ops::setTickBoxes(c.program.state.frm, choice);

    const auto outcome = ops::CInterrogar_Click(c.program.state);
    // The guard's message box is already on stderr.
    if (outcome == ops::End::PortError || outcome == ops::End::NotStarted) return kPortError;
    const ops::StatusReading* reading = &outcome.payload;

    if (c.json) {
        std::string lamps, values;
        for (const auto& lamp : reading->lamps)
            lamps += (lamps.empty() ? "" : ", ") + jsonString(lamp.lit) + ": " + jsonString(lookName(lamp.look));
        for (const auto& value : reading->values)
            values += (values.empty() ? "" : ", ") + jsonString(value.field) + ": " + jsonString(value.text);
        c.out << "{\"lamps\": {" << lamps << "}, \"values\": {" << values << "}}\n";
    } else {
        for (const auto& lamp : reading->lamps) c.out << lamp.lit << " " << lookName(lamp.look) << "\n";
        for (const auto& value : reading->values) c.out << value.field << " " << value.text << "\n";
    }
    if (reading->complete()) return kOk;
    c.err << "zrkctl: status: "
          << texts::fill(c.program.state.CargarTexto(texts::id::kInterrogationPartlyUnanswered),
                         {c.program.state.frm.status()})
          << "\n";
    return kNoAnswer;
}

int ioCommand(CommandContext& c, const std::vector<std::string>& args) {
    if (args.size() != 1) return usageError(c, "io: takes no arguments");
    const auto outcome = ops::btnVerValoresInstantaneos_Click(c.program.state);
    if (!outcome.done()) {
        // The window's message box says only "Error".
        c.err << "zrkctl: " << outcome.message << "\n";
        return kPortError;
    }
    const auto inputs = captions(c.program.state.frm.lblExterna);
    const auto outputs = captions(c.program.state.frm.lblSalida);
    if (c.json)
        c.out << "{\"inputs\": " << jsonList(inputs) << ", \"outputs\": " << jsonList(outputs) << "}\n";
    else
        c.out << "inputs " << joined(inputs) << "\noutputs " << joined(outputs) << "\n";
    bool complete = true;
    for (const auto* texts : {&inputs, &outputs})
        for (const auto& text : *texts) complete = complete && ops::stateLookOf(text) != ops::StateLook::Unknown;
    return complete ? kOk : kNoAnswer;
}

void addLiveCommands(std::vector<CommandSpec>& commands) {
    commands.push_back({"status",
                        "status [--lamps] [--current] [--speed] [--led-current] [--changer N]\n"
                        "                 read the status lamps and measured values (all without options);\n"
                        "                 N is the changer-type entry the lamps are read for (default: the\n"
                        "                 type the unit keeps at address 27, read first)\n"
                        "  status --watch SECONDS [--io] [--csv FILE] [the options above]\n"
                        "                 poll once a second for SECONDS seconds, one line per poll (--json:\n"
                        "                 one object per line); --io adds the inputs and outputs; --csv\n"
                        "                 writes every poll as a row as it comes (- for standard output);\n"
                        "                 an unanswered value is an empty cell, never a zero",
                        statusCommand});
    commands.push_back({"io", "io             read the states of the 8 inputs and 11 outputs", ioCommand});
}

}  // namespace zrk::cli
