#pragma once

#include <string>
#include <vector>

#include "cli/commands.h"

namespace zrk::cli {

// zrkctl report -o FILE.pdf|FILE.html: the service report of the unit on the line.
void addReportCommand(std::vector<CommandSpec>& commands);

// Whether a command line writes a PDF, which needs fonts: a QGuiApplication.
bool writesPdf(const std::vector<std::string>& command);

}  // namespace zrk::cli
