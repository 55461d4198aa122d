#pragma once

#include <array>
#include <string>

#include "history/value_history.h"

namespace zrk::history {

// What each column is called in a CSV header: its caption and unit, as the
// window shows them ("Speed (RPM)", "Lamp 1 on (0/1)").
using ColumnNames = std::array<std::string, kColumns>;

// A value of `column` as CSV and zrkctl write it: measured values with two
// decimals, states as 0 or 1, '.' as the decimal point.
std::string valueText(int column, double value);
// When the sample was taken: local wall-clock time, ISO 8601, to the second.
std::string sampleTime(const ValueHistory& history, const Sample& sample);

// The header: "time" (local, ISO 8601), "seconds" (since the first sample)
// and the columns. Comma-separated, '.' as the decimal point in every
// locale, so any spreadsheet or script reads it alike.
std::string csvHeader(const ColumnNames& names);
// One sample: measured values with two decimals, lamps, inputs and outputs
// as 0 or 1, an empty cell where the poll asked nothing or got no answer.
std::string csvRow(const ValueHistory& history, const Sample& sample, double firstSeconds);
// The header and every sample kept, oldest first.
std::string historyCsv(const ValueHistory& history, const ColumnNames& names);

}  // namespace zrk::history
