#pragma once

#include <string>
#include <vector>

#include "link/device_link.h"
#include "no_store.h"
#include "qt/port_map.h"
#include "qt/qt_clock.h"
#include "qt/qt_event_loop.h"
#include "qt/qt_serial_port.h"

namespace zrk::test {

// The Qt platform pieces the tool runs on, on one device text: a running
// zrk-sim's pseudo-terminal or a network port. With `dtr`, asserted as an
// operation does.
struct QtLine {
    explicit QtLine(const std::string& device, bool dtr = false) {
        ports.setFixedDevice(device);
        port.setPortNumber(1);
        if (dtr) port.setDtrEnabled(true);
        link.ContadorPausa = 1;
    }
    NoStore store;
    qt::PortMap ports{store};
    qt::QtSerialPort port{ports};
    qt::SteadyClock clock;
    qt::QtEventLoop events{clock};
    std::vector<std::string> statuses;
    link::DeviceLink link{port, events, clock, [this](const std::string& s) { statuses.push_back(s); }};
};

}  // namespace zrk::test
