#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zrk::history {

// The columns a poll can fill, in this order: the three measured values,
// the eleven status lamps, the eight inputs and the eleven outputs.
enum class Kind { Measured, Lamp, Input, Output };
inline constexpr int kMeasuredValues = 3;  // speed, motor current, LED current
inline constexpr int kLamps = 11;          // in the order of the window's lamp rows
inline constexpr int kInputs = 8;
inline constexpr int kOutputs = 11;
inline constexpr int kColumns = kMeasuredValues + kLamps + kInputs + kOutputs;

// Which measured value is which column.
inline constexpr int kSpeedColumn = 0;
inline constexpr int kCurrentColumn = 1;
inline constexpr int kLedCurrentColumn = 2;

struct Column {
    Kind kind;
    int index;  // within its kind, from 0
};
Column columnAt(int column);
int columnOf(Kind kind, int index);

// One poll: when it ran, which columns it asked for and what came back. A
// column asked for without an answer holds no value: a gap, never a zero.
struct Sample {
    double seconds = 0;  // on the program's steady clock
    std::bitset<kColumns> asked;
    std::array<float, kColumns> values{};

    void set(int column, std::optional<double> value);
    bool wasAsked(int column) const { return asked.test(static_cast<std::size_t>(column)); }
    // Nothing when the column was not asked for or not answered.
    std::optional<double> value(int column) const;
    // Every column asked for was answered: no gap.
    bool answered() const;
};

// The polls of the last day at one a second; the oldest goes when it is
// full. About 150 bytes a poll, so a full day holds some 13 MB.
class ValueHistory {
public:
    static constexpr std::size_t kDayAtOnePerSecond = 24 * 60 * 60;
    explicit ValueHistory(std::size_t capacity = kDayAtOnePerSecond);

    void add(const Sample& sample);
    void clear();
    std::size_t size() const { return count_; }
    std::size_t capacity() const { return capacity_; }
    // 0 is the oldest sample kept.
    const Sample& operator[](std::size_t i) const;
    const Sample& newest() const { return (*this)[count_ - 1]; }
    // Samples ever added, dropped ones included: a view that has shown the
    // first n takes only the ones after them.
    std::uint64_t added() const { return added_; }

    // Wall time (seconds since 1970) of a steady-clock reading: the clock
    // says how long, the anchor says when.
    void setWallAtZero(double wallSeconds) { wallAtZero_ = wallSeconds; }
    double wallTime(double clockSeconds) const { return wallAtZero_ + clockSeconds; }

private:
    std::size_t capacity_;
    std::vector<Sample> ring_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    std::uint64_t added_ = 0;
    double wallAtZero_ = 0;
};

}  // namespace zrk::history
