// The plot of live values on the offscreen platform: its button and Ctrl+G,
// gaps as breaks in the lines, pause, and the CSV export.
#include "gui/view/value_plot_view.h"

#include <QAbstractSeries>
#include <QChart>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QPushButton>
#include <QtTest>
#include <fstream>

#include "gui/view/main_window_view.h"
#include "started_program.h"
#include "test_program.h"

using namespace zrk;

namespace {

struct Plotted : test::ShownProgram {
    gui::ValuePlotView* plot = view.findChild<gui::ValuePlotView*>();
    history::ValueHistory& history() { return p.program.state.history; }
    void add(double seconds, std::optional<double> speed) {
        history::Sample sample;
        sample.seconds = seconds;
        sample.set(history::kSpeedColumn, speed);
        history().add(sample);
    }
};

}  // namespace

class ValuePlotViewTest : public QObject {
    Q_OBJECT

private slots:
    void theButtonAndCtrlGOpenIt() {
        Plotted m;
        QVERIFY(m.plot);
        QVERIFY(!m.plot->isVisible());
        auto* button = m.view.findChild<QPushButton*>("ValuePlotButton");
        QVERIFY(button);
        button->click();
        QVERIFY(m.plot->isVisible());
        m.plot->hide();
        QApplication::setActiveWindow(&m.view);
        QVERIFY(QTest::qWaitForWindowActive(&m.view));
        QTest::keyClick(&m.view, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(m.plot->isVisible());
        QCOMPARE(m.plot->windowTitle(), QString("Values over time"));
    }

    void aPollWithoutAnswerBreaksTheLine() {
        Plotted m;
        for (int t = 0; t < 5; ++t) m.add(t, 10.0 + t);
        m.add(5, std::nullopt);
        for (int t = 6; t < 9; ++t) m.add(t, 20.0);
        m.plot->show();
        m.plot->refresh();
        QCOMPARE(m.plot->piecesOf(history::kSpeedColumn), 2);
        // Two pieces of one value, one legend entry.
        QCOMPARE(m.plot->valueChart()->series().size(), 2);
        QVERIFY2(m.plot->lastValues().contains("20.00"), qPrintable(m.plot->lastValues()));

        m.add(9, std::nullopt);
        m.plot->refresh();
        QVERIFY2(m.plot->lastValues().contains("no answer"), qPrintable(m.plot->lastValues()));
    }

    // Each poll redraws the charts. Drawings made and dropped each second
    // would pile up in the scene faster than Qt lets them go, and the window
    // would crawl after a day; the series are reused instead.
    void redrawingLeavesNothingBehind() {
        Plotted m;
        m.plot->show();
        const auto itemsAfter = [&m](int polls) {
            for (int i = 0; i < polls; ++i) {
                m.add(static_cast<double>(m.history().size()), 5.0);
                m.plot->refresh();
            }
            QApplication::processEvents();
            return m.plot->valueChart()->scene()->items().size() + m.plot->bandChart()->scene()->items().size();
        };
        const auto first = itemsAfter(2);
        QCOMPARE(itemsAfter(30), first);
    }

    void pauseHoldsThePictureWhilePollsGoOn() {
        Plotted m;
        m.add(0, 1.0);
        m.plot->show();
        m.plot->refresh();
        m.plot->setPaused(true);
        m.add(1, std::nullopt);
        m.add(2, 3.0);
        m.plot->refresh();
        QCOMPARE(m.plot->piecesOf(history::kSpeedColumn), 1);
        m.plot->setPaused(false);
        QCOMPARE(m.plot->piecesOf(history::kSpeedColumn), 2);
    }

    // A stretch the operator zoomed into stays while polls come in; choosing
    // a span again shows the whole span.
    void aZoomSurvivesNewPolls() {
        Plotted m;
        for (int t = 0; t < 20; ++t) m.add(t, 1.0);
        m.plot->show();
        m.plot->refresh();
        auto* axis = qobject_cast<QDateTimeAxis*>(m.plot->valueChart()->axes(Qt::Horizontal).front());
        QVERIFY(axis);
        m.plot->valueChart()->zoomIn(QRectF(m.plot->valueChart()->plotArea().center(), QSizeF(20, 20)));
        const QDateTime zoomedMax = axis->max();
        m.add(20, 2.0);
        m.plot->refresh();
        QCOMPARE(axis->max(), zoomedMax);
        m.plot->setSpanSeconds(60);
        QVERIFY(axis->max() > zoomedMax);
    }

    void exportWritesTheHistoryAsCsv() {
        Plotted m;
        m.add(0, 1.5);
        m.add(1, std::nullopt);
        const auto path = m.p.machine.folder.path() / "values.csv";
        m.plot->exportCsv(path);
        std::ifstream in(path);
        std::string header, first, second;
        std::getline(in, header);
        std::getline(in, first);
        std::getline(in, second);
        QVERIFY(header.rfind("time,seconds,", 0) == 0);
        QVERIFY2(first.find(",1.50,") != std::string::npos, first.c_str());
        QVERIFY2(second.find(",1.000,,") != std::string::npos, second.c_str());
    }
};

QTEST_MAIN(ValuePlotViewTest)
#include "value_plot_view_test.moc"
