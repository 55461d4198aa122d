#pragma once

#include <string>
#include <vector>

#include "cli/commands.h"

namespace zrk::cli {

// zrkctl table draw FILE.svg|FILE.png [SOURCE]: the sector diagram of a
// table file's, a parameter file's or (without SOURCE) the unit's table.
// `args` starts at "draw". The exit code.
int drawTable(CommandContext& c, const std::vector<std::string>& args);

// Whether a command line draws a PNG, which needs fonts: a QGuiApplication.
bool drawsPng(const std::vector<std::string>& command);

}  // namespace zrk::cli
