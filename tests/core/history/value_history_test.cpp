// The history of live values: bounded, gaps kept as gaps, and the pieces a
// plot draws never invent a value.
#include "history/value_history.h"

#include <gtest/gtest.h>

#include <random>

#include "history/history_csv.h"
#include "history/history_pieces.h"

namespace zrk::history {
namespace {

Sample poll(double seconds, std::optional<double> speed) {
    Sample sample;
    sample.seconds = seconds;
    sample.set(kSpeedColumn, speed);
    return sample;
}

TEST(ValueHistory, KeepsTheNewestUpToItsCapacity) {
    ValueHistory history(3);
    for (int i = 0; i < 5; ++i) history.add(poll(i, i * 10.0));
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history.added(), 5u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(history[i].seconds, static_cast<double>(i + 2));
    EXPECT_EQ(history.newest().value(kSpeedColumn), 40.0);
    EXPECT_THROW((void)history[3], std::out_of_range);
    history.clear();
    EXPECT_EQ(history.size(), 0u);
    EXPECT_EQ(ValueHistory().capacity(), 86400u);
}

TEST(ValueHistory, ColumnsRunThroughEveryKindOnce) {
    int seen = 0;
    for (const auto kind : {Kind::Measured, Kind::Lamp, Kind::Input, Kind::Output}) {
        const int count = kind == Kind::Measured ? kMeasuredValues
                          : kind == Kind::Lamp   ? kLamps
                          : kind == Kind::Input  ? kInputs
                                                 : kOutputs;
        for (int i = 0; i < count; ++i, ++seen) {
            EXPECT_EQ(columnOf(kind, i), seen);
            EXPECT_EQ(columnAt(seen).kind, kind);
            EXPECT_EQ(columnAt(seen).index, i);
        }
        EXPECT_THROW((void)columnOf(kind, count), std::out_of_range);
    }
    EXPECT_EQ(seen, kColumns);
}

TEST(ValueHistory, UnansweredIsNoValueAndNotAskedIsNeither) {
    Sample sample;
    sample.set(kSpeedColumn, std::nullopt);
    sample.set(kCurrentColumn, 0.0);
    EXPECT_TRUE(sample.wasAsked(kSpeedColumn));
    EXPECT_FALSE(sample.value(kSpeedColumn));
    EXPECT_EQ(sample.value(kCurrentColumn), 0.0);
    EXPECT_FALSE(sample.wasAsked(kLedCurrentColumn));
}

TEST(HistoryCsv, HeaderRowsAndEmptyCellsForGaps) {
    ValueHistory history;
    history.setWallAtZero(0);
    Sample first = poll(100.0, 12.5);
    first.set(columnOf(Kind::Lamp, 0), 1.0);
    history.add(first);
    history.add(poll(101.25, std::nullopt));
    ColumnNames names;
    for (int c = 0; c < kColumns; ++c) names[static_cast<std::size_t>(c)] = "c" + std::to_string(c);
    names[0] = "Speed, now (RPM)";
    names[1] = "say \"A\"";

    const std::string csv = historyCsv(history, names);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = csv.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(csv.substr(start, end - start));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("time,seconds,\"Speed, now (RPM)\",\"say \"\"A\"\"\",c2,c3,", 0), 0u) << lines[0];
    // Every row has a cell per column, empty where nothing came.
    const std::string empties(static_cast<std::size_t>(kColumns - 2), ',');
    EXPECT_NE(lines[1].find(",0.000,12.50,,,1" + std::string(static_cast<std::size_t>(kColumns - 4), ',')),
              std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find(",1.250," + empties), std::string::npos) << lines[2];
    EXPECT_EQ(lines[2].find("0.00"), std::string::npos) << "a gap is no zero: " << lines[2];
}

TEST(HistoryPieces, AGapOrALongPauseBreaksTheLine) {
    ValueHistory history;
    for (int t = 0; t < 5; ++t) history.add(poll(t, 10 + t));
    history.add(poll(5, std::nullopt));
    for (int t = 6; t < 9; ++t) history.add(poll(t, 20));
    for (int t = 100; t < 103; ++t) history.add(poll(t, 30));  // the mode was off for a while

    const auto pieces = piecesOf(history, kSpeedColumn, 0, 200, Shape::Line);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].front(), (Point{0, 10}));
    EXPECT_EQ(pieces[0].back(), (Point{4, 14}));
    // A flat stretch keeps its two ends.
    EXPECT_EQ(pieces[1], (Piece{{6, 20}, {8, 20}}));
    EXPECT_EQ(pieces[2], (Piece{{100, 30}, {102, 30}}));
    EXPECT_TRUE(piecesOf(history, kCurrentColumn, 0, 200, Shape::Line).empty()) << "never asked";
    // Only what lies in the span.
    const auto late = piecesOf(history, kSpeedColumn, 7, 101, Shape::Line);
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[0].front().seconds, 7);
    EXPECT_EQ(late[1].back().seconds, 101);
}

TEST(HistoryPieces, StepsHoldEachStateUntilItChanges) {
    ValueHistory history;
    const int lamp = columnOf(Kind::Lamp, 2);
    const double states[] = {0, 0, 1, 1, 1, 0};
    for (int t = 0; t < 6; ++t) {
        Sample sample;
        sample.seconds = t;
        sample.set(lamp, states[t]);
        history.add(sample);
    }
    EXPECT_EQ(piecesOf(history, lamp, 0, 10, Shape::Steps),
              (std::vector<Piece>{{{0, 0}, {2, 0}, {2, 1}, {5, 1}, {5, 0}}}));
}

// Over random polls with random gaps: every point drawn is a value some poll
// brought at that time, no piece reaches across a poll without an answer,
// and a long line is thinned to its bound keeping its lowest and highest.
TEST(HistoryPieces, NeverInventOrBridgeAValue) {
    std::mt19937 random(27);
    for (int round = 0; round < 50; ++round) {
        ValueHistory history;
        std::map<double, std::optional<double>> polled;
        double t = 0;
        const int polls = 1 + static_cast<int>(random() % 3000);
        for (int i = 0; i < polls; ++i) {
            t += 1.0 + (random() % 50 == 0 ? 30.0 : 0.0);
            std::optional<double> value;
            // As the history keeps it: a float.
            if (random() % 20 != 0) value = static_cast<float>(static_cast<double>(random() % 5000) / 100.0);
            history.add(poll(t, value));
            polled[t] = value;
        }
        const std::size_t bound = 200;
        const auto pieces = piecesOf(history, kSpeedColumn, 0, t, Shape::Line, bound);
        for (const auto& piece : pieces) {
            ASSERT_FALSE(piece.empty());
            EXPECT_LE(piece.size(), bound);
            for (const auto& point : piece) {
                ASSERT_TRUE(polled.count(point.seconds));
                EXPECT_EQ(polled[point.seconds], point.value);
            }
            for (auto it = polled.lower_bound(piece.front().seconds);
                 it != polled.end() && it->first <= piece.back().seconds; ++it)
                EXPECT_TRUE(it->second.has_value()) << "a piece bridges the gap at " << it->first;
        }
        double lowest = 1e9, highest = -1;
        for (const auto& [when, value] : polled)
            if (value) lowest = std::min(lowest, *value), highest = std::max(highest, *value);
        double drawnLow = 1e9, drawnHigh = -1;
        for (const auto& piece : pieces)
            for (const auto& point : piece)
                drawnLow = std::min(drawnLow, point.value), drawnHigh = std::max(drawnHigh, point.value);
        if (highest >= 0) {
            EXPECT_EQ(drawnLow, lowest);
            EXPECT_EQ(drawnHigh, highest);
        }
    }
}

}  // namespace
}  // namespace zrk::history
