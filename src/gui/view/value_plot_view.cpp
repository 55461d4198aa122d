#include "gui/view/value_plot_view.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "app/program.h"
#include "files/atomic_write.h"
#include "gui/view/window_keys.h"
#include "history/history_csv.h"
#include "history/history_pieces.h"
#include "ops/value_recording.h"
#include "texts/text_ids.h"

namespace zrk::gui {
namespace {

constexpr int kRefreshMilliseconds = 1000;
constexpr double kBandHeight = 0.7;  // of the one unit each band row has

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

bool isMeasured(int column) { return history::columnAt(column).kind == history::Kind::Measured; }

// Speed has its own axis: RPM and amperes differ by orders of magnitude.
bool onCurrentAxis(int column) { return column == history::kCurrentColumn || column == history::kLedCurrentColumn; }

QColor colourOf(int column) {
    static const QColor measured[] = {QColor(0, 90, 200), QColor(200, 60, 0), QColor(0, 150, 70)};
    if (isMeasured(column)) return measured[column];
    const auto [kind, index] = history::columnAt(column);
    if (kind == history::Kind::Lamp) return QColor::fromHsv((index * 37) % 360, 160, 200);
    return kind == history::Kind::Input ? QColor(90, 90, 200) : QColor(200, 120, 0);
}

qreal msecs(const history::ValueHistory& history, double seconds) {
    return static_cast<qreal>(std::llround(history.wallTime(seconds) * 1000.0));
}

}  // namespace

ValuePlotView::ValuePlotView(app::Program& program, QMainWindow& mainWindow)
    : QWidget(&mainWindow, Qt::Window), program_(program) {
    const auto& texts = program_.state.texts;
    const auto text = [&texts](int id) { return fromStd(texts.CargarTexto(id)); };
    setObjectName(QStringLiteral("ValuePlot"));
    setWindowTitle(text(texts::id::kPlotTitle));

    columns_ = new QListWidget(this);
    const auto names = ops::columnNames(program_.state);
    for (int column = 0; column < history::kColumns; ++column) {
        auto* item = new QListWidgetItem(fromStd(names[static_cast<std::size_t>(column)]), columns_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Inputs and outputs are many and seldom the question: off at first.
        const auto kind = history::columnAt(column).kind;
        item->setCheckState(kind == history::Kind::Measured || kind == history::Kind::Lamp ? Qt::Checked
                                                                                           : Qt::Unchecked);
    }
    connect(columns_, &QListWidget::itemChanged, this, [this] { redraw(); });

    span_ = new QComboBox(this);
    for (const auto& [label, seconds] : std::initializer_list<std::pair<const char*, int>>{
             {"1 min", 60}, {"10 min", 600}, {"1 h", 3600}, {"6 h", 6 * 3600}, {"24 h", 24 * 3600}})
        span_->addItem(QString::fromLatin1(label), seconds);
    span_->addItem(text(texts::id::kPlotEverything), 0);
    span_->setCurrentIndex(1);
    connect(span_, &QComboBox::currentIndexChanged, this, [this] {
        values_->zoomReset();
        bands_->zoomReset();
        redraw();
    });
    auto* spanLabel = new QLabel(text(texts::id::kPlotSpan), this);
    spanLabel->setBuddy(span_);

    pause_ = new QPushButton(text(texts::id::kPlotPause), this);
    connect(pause_, &QPushButton::clicked, this, [this] { setPaused(!paused_); });
    export_ = new QPushButton(text(texts::id::kPlotExport), this);
    connect(export_, &QPushButton::clicked, this, [this] { chooseAndExport(); });
    last_ = new QLabel(this);
    last_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    values_ = new QChart;
    values_->legend()->setAlignment(Qt::AlignBottom);
    valueView_ = new QChartView(values_, this);
    bands_ = new QChart;
    bands_->legend()->hide();
    bandView_ = new QChartView(bands_, this);
    valueTime_ = new QDateTimeAxis;
    bandTime_ = new QDateTimeAxis;
    values_->addAxis(valueTime_, Qt::AlignBottom);
    bands_->addAxis(bandTime_, Qt::AlignBottom);
    speedAxis_ = new QValueAxis;
    currentAxis_ = new QValueAxis;
    speedAxis_->setTitleText(QStringLiteral("RPM"));
    currentAxis_->setTitleText(QStringLiteral("A"));
    values_->addAxis(speedAxis_, Qt::AlignLeft);
    values_->addAxis(currentAxis_, Qt::AlignRight);
    labelBands({});
    // Drag to zoom into a span of time; the span list goes back to whole spans.
    for (auto* view : {valueView_, bandView_}) {
        view->setRubberBand(QChartView::HorizontalRubberBand);
        view->setRenderHint(QPainter::Antialiasing);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(spanLabel);
    top->addWidget(span_);
    top->addWidget(pause_);
    top->addStretch(1);
    top->addWidget(export_);
    auto* charts = new QSplitter(Qt::Vertical, this);
    charts->addWidget(valueView_);
    charts->addWidget(bandView_);
    charts->setStretchFactor(0, 1);
    charts->setStretchFactor(1, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(columns_);
    body->addWidget(charts, 1);
    columns_->setMaximumWidth(260);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    layout->addWidget(last_);
    resize(1100, 700);

    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, [this] { refreshWhenDue(); });
    steady_.start();

    onKey(mainWindow, QKeySequence(Qt::CTRL | Qt::Key_G), [this] { bringToFront(*this); });
}

void ValuePlotView::showEvent(QShowEvent* event) {
    timer_->start(kRefreshMilliseconds);
    refresh();
    QWidget::showEvent(event);
}

void ValuePlotView::hideEvent(QHideEvent* event) {
    timer_->stop();
    QWidget::hideEvent(event);
}

void ValuePlotView::refresh() {
    if (paused_) return;
    if (program_.state.history.added() == drawnAdded_) return;
    redraw();
}

void ValuePlotView::refreshWhenDue() {
    if (steady_.elapsed() - lastRedrawStart_ < 10 * lastRedrawTook_) return;
    refresh();
}

void ValuePlotView::setSpanSeconds(int seconds) {
    const int index = span_->findData(seconds);
    if (index >= 0) span_->setCurrentIndex(index);
}

void ValuePlotView::setPaused(bool paused) {
    paused_ = paused;
    pausedAt_ = program_.state.platform.clock.now();
    pause_->setText(fromStd(program_.state.texts.CargarTexto(paused ? texts::id::kPlotResume : texts::id::kPlotPause)));
    if (!paused) redraw();
}

std::vector<int> ValuePlotView::chosenColumns() const {
    std::vector<int> chosen;
    for (int column = 0; column < history::kColumns; ++column)
        if (columns_->item(column)->checkState() == Qt::Checked) chosen.push_back(column);
    return chosen;
}

int ValuePlotView::piecesOf(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < pieces_.size() ? pieces_[static_cast<std::size_t>(column)]
                                                                            : 0;
}

QString ValuePlotView::lastValues() const { return last_->text(); }

QAbstractSeries* ValuePlotView::seriesFor(int column, std::size_t piece) {
    auto& pool = pool_[static_cast<std::size_t>(column)];
    while (pool.size() <= piece) {
        const QString name = columns_->item(column)->text();
        if (isMeasured(column)) {
            auto* line = new QLineSeries;
            line->setColor(colourOf(column));
            line->setName(name);
            values_->addSeries(line);
            line->attachAxis(valueTime_);
            line->attachAxis(onCurrentAxis(column) ? currentAxis_ : speedAxis_);
            pool.push_back(line);
        } else {
            auto* band = new QAreaSeries(new QLineSeries, new QLineSeries);
            band->upperSeries()->setParent(band);
            band->lowerSeries()->setParent(band);
            band->setColor(colourOf(column));
            band->setBorderColor(colourOf(column).darker());
            band->setName(name);
            bands_->addSeries(band);
            band->attachAxis(bandTime_);
            band->attachAxis(bandAxis_);
            pool.push_back(band);
        }
    }
    return pool[piece];
}

void ValuePlotView::labelBands(const QStringList& labels) {
    // A category axis whose names are changed keeps leaving some out; a new
    // one shows them all. This runs only when the choice or the size changes.
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setTruncateLabels(false);
    // Eleven lamps share the band chart's height: a smaller face keeps
    // neighbouring names apart, which the axis needs to show them all.
    QFont font = axis->labelsFont();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    axis->setLabelsFont(font);
    for (int row = 0; row < labels.size(); ++row) axis->append(labels[row], row + kBandHeight / 2);
    axis->setRange(-0.2, std::max<qsizetype>(1, labels.size()));
    bands_->addAxis(axis, Qt::AlignLeft);
    for (QAbstractSeries* series : bands_->series()) {
        if (bandAxis_ != nullptr) series->detachAxis(bandAxis_);
        series->attachAxis(axis);
    }
    if (bandAxis_ != nullptr) {
        bands_->removeAxis(bandAxis_);
        bandAxis_->deleteLater();
    }
    bandAxis_ = axis;
}

void ValuePlotView::redraw() {
    lastRedrawStart_ = steady_.elapsed();
    drawCharts();
    lastRedrawTook_ = steady_.elapsed() - lastRedrawStart_;
}

void ValuePlotView::drawCharts() {
    const auto& history = program_.state.history;
    const auto& texts = program_.state.texts;
    drawnAdded_ = history.added();
    pieces_.assign(history::kColumns, 0);
    if (history.size() == 0) {
        last_->setText(fromStd(texts.CargarTexto(texts::id::kPlotNothingYet)));
        return;
    }

    const double to = paused_ ? pausedAt_ : history.newest().seconds;
    const int span = span_->currentData().toInt();
    const double from = span > 0 ? to - span : history[0].seconds;
    const auto names = ops::columnNames(program_.state);

    // The axes stay; only their ranges change. Axes made anew each second
    // would leave their drawings behind in the chart's scene. A chart the
    // operator dragged a zoom on keeps it until a span is chosen again.
    const bool zoomed = values_->isZoomed() || bands_->isZoomed();
    if (!zoomed)
        for (QDateTimeAxis* axis : {valueTime_, bandTime_}) {
            axis->setFormat(to - from <= 3600 ? QStringLiteral("HH:mm:ss") : QStringLiteral("dd HH:mm"));
            axis->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msecs(history, from))),
                           QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msecs(history, to))));
        }
    double topSpeed = 1, topCurrent = 1;
    int bandRow = 0;

    QStringList last;
    const std::vector<int> chosen = chosenColumns();
    // The band names change only with the choice of columns.
    QStringList bandLabels;
    for (const int column : chosen)
        if (!isMeasured(column)) bandLabels << fromStd(names[static_cast<std::size_t>(column)]);
    if (bandLabels != bandAxis_->categoriesLabels()) labelBands(bandLabels);
    for (int column = 0; column < history::kColumns; ++column) {
        const bool shown = std::find(chosen.begin(), chosen.end(), column) != chosen.end();
        const bool measured = isMeasured(column);
        const auto pieces = shown ? history::piecesOf(history, column, from, to,
                                                      measured ? history::Shape::Line : history::Shape::Steps)
                                  : std::vector<history::Piece>{};
        pieces_[static_cast<std::size_t>(column)] = static_cast<int>(pieces.size());
        const double base = bandRow;
        if (shown && !measured) ++bandRow;
        // Series are made once and reused: made and dropped every second,
        // their drawings would pile up faster than Qt lets them go.
        auto& pool = pool_[static_cast<std::size_t>(column)];
        for (std::size_t i = 0; i < std::max(pool.size(), pieces.size()); ++i) {
            QList<QPointF> upper, lower;
            if (i < pieces.size())
                for (const auto& point : pieces[i]) {
                    const qreal x = msecs(history, point.seconds);
                    upper.append({x, measured ? point.value : base + kBandHeight * point.value});
                    lower.append({x, base});
                    if (measured)
                        (onCurrentAxis(column) ? topCurrent : topSpeed) =
                            std::max(onCurrentAxis(column) ? topCurrent : topSpeed, point.value);
                }
            QAbstractSeries* series = seriesFor(column, i);
            if (measured) {
                static_cast<QLineSeries*>(series)->replace(upper);
            } else {
                static_cast<QAreaSeries*>(series)->upperSeries()->replace(upper);
                static_cast<QAreaSeries*>(series)->lowerSeries()->replace(lower);
            }
            series->setVisible(i < pieces.size());
            // One legend entry per value, however many pieces gaps made.
            if (measured) values_->legend()->markers(series).front()->setVisible(shown && i == 0);
        }
        if (shown && measured) {
            // The newest poll that asked for it: its value, or that it got none.
            for (std::size_t i = history.size(); i-- > 0;) {
                const auto& sample = history[i];
                if (sample.seconds > to || !sample.wasAsked(column)) continue;
                const QString time = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msecs(history, sample.seconds)))
                                         .toString(QStringLiteral("HH:mm:ss"));
                const auto value = sample.value(column);
                last << (value
                             ? fromStd(texts::fill(texts.CargarTexto(texts::id::kPlotLastValue),
                                                   {names[static_cast<std::size_t>(column)],
                                                    QString::number(*value, 'f', 2).toStdString(), time.toStdString()}))
                             : fromStd(texts::fill(texts.CargarTexto(texts::id::kPlotNoAnswer),
                                                   {names[static_cast<std::size_t>(column)], time.toStdString()})));
                break;
            }
        }
    }
    if (!zoomed) {
        speedAxis_->setRange(0, topSpeed * 1.1);
        currentAxis_->setRange(0, topCurrent * 1.1);
    }
    last_->setText(last.join(QStringLiteral("    ")));
}

void ValuePlotView::exportCsv(const std::filesystem::path& path) {
    files::writeFileAtomically(path, history::historyCsv(program_.state.history, ops::columnNames(program_.state)));
}

void ValuePlotView::chooseAndExport() {
    auto& state = program_.state;
    auto& ui = state.platform.ui;
    const auto path = ui.chooseFile(true, state.CargarTexto(texts::id::kPlotFileType), "*.csv", {});
    if (!path) return;
    try {
        exportCsv(*path);
    } catch (const files::FileError& error) {
        ui.messageBox(error.describe(state.texts), windowTitle().toStdString(), platform::UserInterface::Icon::Error);
    }
}

}  // namespace zrk::gui
