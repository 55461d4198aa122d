// The sector diagram window on the offscreen platform: Ctrl+D and the
// Sectors button open it, it follows the grid and the colour labels, names
// the sector under the mouse, and exports the same drawing as SVG and PNG.
#include "gui/view/sector_diagram_view.h"

#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSvgRenderer>
#include <QToolTip>
#include <QXmlStreamReader>
#include <QtTest>
#include <random>

#include "gui/view/main_window_view.h"
#include "pictures/svg_picture.h"
#include "started_program.h"
#include "tables/sector_diagram_svg.h"
#include "test_program.h"

using namespace zrk;

namespace {

struct Shown : test::ShownProgram {
    gui::SectorDiagramView* sectors = view.findChild<gui::SectorDiagramView*>();
    // Types an angle into a cell and leaves it, as the operator does.
    void enter(int row, int col, const std::string& angle) {
        auto& grid = p.frm().MSFlexGridPautas;
        grid.setCurrent(row, col);
        for (char key : angle) grid.KeyPress(static_cast<unsigned char>(key));
        grid.LeaveCell();
        QCoreApplication::processEvents();
    }
    QStringList findings() const {
        QStringList out;
        for (int i = 0; i < sectors->findings()->count(); ++i) out << sectors->findings()->item(i)->text();
        return out;
    }
    QPoint at(double angle, int row) const {
        return sectors->picture()->widgetPoint(tables::pointAt(angle, tables::kGeometry.ringMiddle(row))).toPoint();
    }
};

}  // namespace

class SectorDiagramViewTest : public QObject {
    Q_OBJECT

private slots:
    void ctrlDOpensItAndItFollowsGridEditsAndColourLabels() {
        Shown s;
        QVERIFY(s.sectors);
        QVERIFY(!s.sectors->isVisible());
        QApplication::setActiveWindow(&s.view);
        QVERIFY(QTest::qWaitForWindowActive(&s.view));
        QTest::keyClick(&s.view, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(s.sectors->isVisible());
        QCOMPARE(s.sectors->windowTitle(), QString("Sector diagram"));

        s.p.frm().LColor(1).setCaption("255");
        s.p.frm().LColor(2).setCaption("255");
        s.enter(1, 1, "0");
        s.enter(1, 2, "90");
        QVERIFY(s.sectors->svg().find("data-row=\"1\" data-pair=\"1\" data-start=\"0\" data-end=\"90\" "
                                      "data-colour=\"#ff0000\"") != std::string::npos);
        QVERIFY(s.findings().contains("Gap at 90°–0°: no row is lit"));

        s.enter(2, 1, "45");
        s.enter(2, 2, "135");
        QVERIFY(!s.findings().join("\n").contains("Overlap"));
        s.p.frm().LColor(2).setCaption("65280");  // what a colour choice shows
        QCoreApplication::processEvents();
        QVERIFY(s.findings().contains("Overlap at 45°–90°: row 1, pair 1 and row 2, pair 1 have different colours"));
        QVERIFY(s.findings().contains("Gap at 135°–0°: no row is lit"));
        QCOMPARE(s.sectors->period()->text(),
                 QString("One revolution: unknown (User Speed 1 is empty, 0 or no number)"));
    }

    void theSectorsButtonOpensItAndTheTooltipNamesTheSectorUnderTheMouse() {
        Shown s;
        auto* button = s.view.findChild<QPushButton*>("sectorsButton");
        QVERIFY(button);
        QCOMPARE(button->text(), QString("Sectors"));
        button->click();
        QVERIFY(s.sectors->isVisible());
        s.enter(3, 1, "350");
        s.enter(3, 2, "20");
        s.sectors->resize(700, 900);
        QCoreApplication::processEvents();
        auto* picture = s.sectors->picture();
        const struct {
            double angle;
            int row;
            QString tip;
        } cases[] = {{355, 3, "Row 3, pair 1: 350°–20°"},
                     {5, 3, "Row 3, pair 1: 350°–20°"},
                     {30, 3, ""},
                     {5, 2, ""},
                     {5, 4, ""}};
        for (const auto& c : cases) QCOMPARE(picture->toolTipAt(s.at(c.angle, c.row)), c.tip);
        // The gap's dashed mark outside the rings names the gap.
        const QPoint gapMark = picture->widgetPoint(tables::pointAt(180, tables::kGeometry.gapRadius)).toPoint();
        QCOMPARE(picture->toolTipAt(gapMark), QString("Gap at 20°–350°: no row is lit"));

        const QPoint point = s.at(0, 3);
        QHelpEvent help(QEvent::ToolTip, point, picture->mapToGlobal(point));
        QApplication::sendEvent(picture, &help);
        QCOMPARE(QToolTip::text(), QString("Row 3, pair 1: 350°–20°"));

        // The arrow keys choose the sector too.
        picture->setFocus();
        QTest::keyClick(picture, Qt::Key_Right);
        QCOMPARE(s.sectors->findChild<QLabel*>("chosenSector")->text(), QString("Row 3, pair 1: 350°–20°"));
    }

    void theExportsAreTheDrawingOnScreen() {
        Shown s;
        s.p.frm().LColor(1).setCaption("65280");
        s.sectors->open();
        s.enter(1, 1, "0");
        s.enter(1, 2, "180");
        const std::string svgPath = s.p.machine.folder.path() / "s.svg";
        const std::string pngPath = s.p.machine.folder.path() / "s.png";
        s.p.machine.ui.files = {svgPath, pngPath};
        s.sectors->findChild<QPushButton*>("exportSvg")->click();
        s.sectors->findChild<QPushButton*>("exportPng")->click();
        QCOMPARE(QString::fromStdString(s.p.machine.folder.read("s.svg")), QString::fromStdString(s.sectors->svg()));

        QImage png(QString::fromStdString(pngPath));
        QVERIFY(!png.isNull());
        const double height = QImage(pictures::svgImage(s.sectors->svg())).height();
        QCOMPARE(png.width(), static_cast<int>(2 * tables::kSvgWidth));
        QVERIFY(std::abs(png.height() - 2 * height) <= 2);
        // The sector is there in its colour, and the other half of its ring is not.
        const auto lit = tables::pointAt(90, tables::kGeometry.ringMiddle(1));
        const auto dark = tables::pointAt(270, tables::kGeometry.ringMiddle(1));
        QCOMPARE(png.pixelColor(QPoint(static_cast<int>(2 * lit.x), static_cast<int>(2 * lit.y))), QColor(0, 255, 0));
        QVERIFY(png.pixelColor(QPoint(static_cast<int>(2 * dark.x), static_cast<int>(2 * dark.y))) !=
                QColor(0, 255, 0));
    }

    // Any table, in any set of texts, gives well-formed XML that Qt's SVG
    // renderer takes whole.
    void everyDiagramIsWellFormedSvgThatQtDraws() {
        std::mt19937 random(1212);
        std::uniform_int_distribution<int> entry(0, 400), colour(0, 0xFFFFFF);
        const texts::Language languages[] = {texts::Language::Neutral, texts::Language::English,
                                             texts::Language::SpanishTraditional, texts::Language::SpanishModern,
                                             texts::Language::French};
        for (int round = 0; round < 10; ++round) {
            tables::FlashTable table;
            tables::RowColours colours{};
            for (int row = 1; row <= 8; ++row) {
                colours[static_cast<std::size_t>(row - 1)] = colour(random);
                for (int col = 1; col <= 32; ++col) {
                    const int e = entry(random);
                    table.pauta(row, col) = e > 370 ? tables::kEmptyAngle : e;
                }
            }
            const auto diagram =
                tables::sectorDiagram(table, colours, round % 3 == 0 ? std::nullopt : std::optional(7.5));
            const texts::TextTable words(languages[round % 5]);
            const std::string svg = tables::sectorDiagramSvg(diagram, words, {});
            QXmlStreamReader xml(QByteArray::fromStdString(svg));
            int elements = 0;
            while (!xml.atEnd())
                if (xml.readNext() == QXmlStreamReader::StartElement) ++elements;
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
            QVERIFY(elements > 50);
            QVERIFY(QSvgRenderer(QByteArray::fromStdString(svg)).isValid());
        }
    }

    // With ZRK_SCREENSHOT set (scripts/screenshot-sectors.sh, under Xvfb)
    // the window is also saved there as the operator sees it.
    void aTableWithAnOverlapAndAGapShowsBothMarked() {
        Shown s;
        s.p.frm().LColor(1).setCaption("255");
        s.p.frm().LColor(2).setCaption("65280");
        s.p.frm().LColor(3).setCaption("16777215");
        s.p.frm().TVelocidadUsuario1.setText("10");
        s.sectors->open();
        s.sectors->resize(760, 760);
        const std::vector<std::tuple<int, int, std::string>> cells = {{1, 1, "0"},   {1, 2, "120"}, {1, 3, "350"},
                                                                      {1, 4, "10"},  {2, 1, "90"},  {2, 2, "200"},
                                                                      {3, 1, "240"}, {3, 2, "300"}};
        for (const auto& [row, col, angle] : cells) s.enter(row, col, angle);
        const std::string& svg = s.sectors->svg();
        QVERIFY(svg.find("data-finding=\"overlap\" data-row=\"1\" data-pair=\"1\" data-other-row=\"2\" "
                         "data-other-pair=\"1\" data-start=\"90\" data-end=\"120\"") != std::string::npos);
        QVERIFY(svg.find("data-finding=\"gap\" data-start=\"200\" data-end=\"240\"") != std::string::npos);
        QCOMPARE(s.sectors->period()->text(), QString("One revolution: 6.00 s (User Speed 1 at 10 RPM)"));
        const QString target = qEnvironmentVariable("ZRK_SCREENSHOT");
        if (target.isEmpty()) return;
        QVERIFY(QTest::qWaitForWindowExposed(s.sectors));
        s.sectors->picture()->setFocus();
        QTest::keyClick(s.sectors->picture(), Qt::Key_Right);
        QCoreApplication::processEvents();
        QVERIFY(s.sectors->grab().save(target));
        // And the flash-pattern page with its Sectors button, beside it.
        for (int tab = 1; tab <= s.p.frm().TabStrip1.count(); ++tab)
            if (s.view.findChild<QPushButton*>("sectorsButton")->isVisible())
                break;
            else
                s.p.frm().TabStrip1.select(tab);
        QCoreApplication::processEvents();
        QVERIFY(s.view.grab().save(QString(target).replace(".png", "-page.png")));
    }
};

QTEST_MAIN(SectorDiagramViewTest)
#include "sector_diagram_view_test.moc"
