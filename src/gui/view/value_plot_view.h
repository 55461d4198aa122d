#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

#include "history/value_history.h"

class QAbstractSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QComboBox;
class QDateTimeAxis;
class QLabel;
class QListWidget;
class QMainWindow;
class QPushButton;
class QTimer;
class QValueAxis;

namespace zrk::app {
class Program;
}

namespace zrk::gui {

// Live values over time: what the automatic modes polled, from the program's
// history. Measured values are lines (speed on the left axis, currents on
// the right), lamps, inputs and outputs are bands that are raised while on.
// A poll that got no answer breaks the line or band: a gap, never a zero.
// It redraws once a second from the history, so polling never waits on it.
class ValuePlotView : public QWidget {
    Q_OBJECT
public:
    // Opened from the button beside Interrogar and by Ctrl+G in the main window.
    ValuePlotView(app::Program& program, QMainWindow& mainWindow);

    // Takes what was polled since (unless paused) and redraws.
    void refresh();
    // The timer's refresh: skipped until ten times the last redraw's time has
    // passed, so that drawing a full day never takes more than a tenth of
    // the window's time from the polls.
    void refreshWhenDue();
    // 0: everything kept.
    void setSpanSeconds(int seconds);
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void exportCsv(const std::filesystem::path& path);

    // What the charts show, for tests: the separate pieces of a column's
    // line or band (more than one where gaps broke it).
    int piecesOf(int column) const;
    QChart* valueChart() const { return values_; }
    QChart* bandChart() const { return bands_; }
    QString lastValues() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void redraw();
    void drawCharts();
    void labelBands(const QStringList& labels);
    // The series that draws a piece of a column, made the first time it is needed.
    QAbstractSeries* seriesFor(int column, std::size_t piece);
    void chooseAndExport();
    std::vector<int> chosenColumns() const;

    app::Program& program_;
    QListWidget* columns_ = nullptr;
    QComboBox* span_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* export_ = nullptr;
    QLabel* last_ = nullptr;
    QChartView* valueView_ = nullptr;
    QChartView* bandView_ = nullptr;
    QChart* values_ = nullptr;
    QChart* bands_ = nullptr;
    QDateTimeAxis* valueTime_ = nullptr;
    QDateTimeAxis* bandTime_ = nullptr;
    QValueAxis* speedAxis_ = nullptr;
    QValueAxis* currentAxis_ = nullptr;
    QCategoryAxis* bandAxis_ = nullptr;
    QTimer* timer_ = nullptr;
    QElapsedTimer steady_;
    bool paused_ = false;
    double pausedAt_ = 0;  // clock seconds: newer samples wait while paused
    std::uint64_t drawnAdded_ = std::numeric_limits<std::uint64_t>::max();  // the history's count when drawn
    qint64 lastRedrawStart_ = 0;                                            // milliseconds on a steady timer
    qint64 lastRedrawTook_ = 0;
    std::vector<int> pieces_;  // per column
    // Per column, the series its pieces have needed so far (kept, reused).
    std::vector<std::vector<QAbstractSeries*>> pool_ = std::vector<std::vector<QAbstractSeries*>>(history::kColumns);
};

}  // namespace zrk::gui
