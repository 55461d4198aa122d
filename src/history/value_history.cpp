#include "history/value_history.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace zrk::history {
namespace {

constexpr int kFirstOf[] = {0, kMeasuredValues, kMeasuredValues + kLamps, kMeasuredValues + kLamps + kInputs, kColumns};

}  // namespace

Column columnAt(int column) {
    if (column < 0 || column >= kColumns) throw std::out_of_range("no history column " + std::to_string(column));
    int kind = 0;
    while (column >= kFirstOf[kind + 1]) ++kind;
    return {static_cast<Kind>(kind), column - kFirstOf[kind]};
}

int columnOf(Kind kind, int index) {
    const int k = static_cast<int>(kind);
    if (index < 0 || kFirstOf[k] + index >= kFirstOf[k + 1])
        throw std::out_of_range("no history column " + std::to_string(index) + " of that kind");
    return kFirstOf[k] + index;
}

void Sample::set(int column, std::optional<double> value) {
    const auto c = static_cast<std::size_t>(column);
    asked.set(c);
    values[c] = value ? static_cast<float>(*value) : std::numeric_limits<float>::quiet_NaN();
}

bool Sample::answered() const {
    for (int column = 0; column < kColumns; ++column)
        if (wasAsked(column) && !value(column)) return false;
    return true;
}

std::optional<double> Sample::value(int column) const {
    const auto c = static_cast<std::size_t>(column);
    if (!asked.test(c) || std::isnan(values[c])) return std::nullopt;
    return values[c];
}

ValueHistory::ValueHistory(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

void ValueHistory::add(const Sample& sample) {
    ++added_;
    if (count_ < capacity_) {
        // Room for a day at the first poll, so a tool that never polls holds
        // nothing, and the buffer never doubles past its capacity (131 072
        // polls, 20 MB) nor holds two copies while it grows.
        if (ring_.empty()) ring_.reserve(capacity_);
        ring_.push_back(sample);
        ++count_;
        return;
    }
    ring_[first_] = sample;
    first_ = (first_ + 1) % capacity_;
}

void ValueHistory::clear() {
    ring_.clear();
    first_ = count_ = 0;
}

const Sample& ValueHistory::operator[](std::size_t i) const {
    if (i >= count_) throw std::out_of_range("history sample beyond the newest");
    return ring_[(first_ + i) % capacity_];
}

}  // namespace zrk::history
