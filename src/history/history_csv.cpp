#include "history/history_csv.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "files/write_record.h"

namespace zrk::history {
namespace {

// Quoted when it holds what would split or end the cell.
std::string csvCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

std::string valueText(int column, double value) {
    return fixed(value, columnAt(column).kind == Kind::Measured ? 2 : 0);
}

std::string sampleTime(const ValueHistory& history, const Sample& sample) {
    return files::isoLocalTime(static_cast<std::time_t>(std::floor(history.wallTime(sample.seconds))));
}

std::string csvHeader(const ColumnNames& names) {
    std::string line = "time,seconds";
    for (const std::string& name : names) line += "," + csvCell(name);
    return line + "\n";
}

std::string csvRow(const ValueHistory& history, const Sample& sample, double firstSeconds) {
    std::string line = sampleTime(history, sample) + "," + fixed(sample.seconds - firstSeconds, 3);
    for (int column = 0; column < kColumns; ++column) {
        line += ",";
        if (const auto value = sample.value(column)) line += valueText(column, *value);
    }
    return line + "\n";
}

std::string historyCsv(const ValueHistory& history, const ColumnNames& names) {
    std::string csv = csvHeader(names);
    if (history.size() == 0) return csv;
    const double first = history[0].seconds;
    for (std::size_t i = 0; i < history.size(); ++i) csv += csvRow(history, history[i], first);
    return csv;
}

}  // namespace zrk::history
