#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/document_printer.h"
#include "platform/event_loop.h"
#include "platform/number_format.h"
#include "platform/process_launcher.h"
#include "platform/program_info.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/user_interface.h"

namespace zrk::platform {

// Everything the core asks of the machine it runs on, handed down by main.
struct Platform {
    SerialPort& port;
    EventLoop& events;
    Clock& clock;
    UserInterface& ui;
    SettingsStore& store;
    ProgramInfo info;
    NumberFormat numbers;
    // The user's language setting, as a locale name ("en-US", "es-ES_tradnl",
    // "fr_FR.UTF-8"); it chooses the set of texts. Empty: the neutral set.
    std::string userLanguage = {};
    // Starts the help viewer.
    ProcessLauncher& processes = ProcessLauncher::none();
    // Lays out documents as PDF (the service report).
    DocumentPrinter& printer = DocumentPrinter::none();
};

}  // namespace zrk::platform
