// The Report button and Ctrl+P on the offscreen platform: the names are
// asked once, the file chosen, and the report laid out by Qt's PDF writer.
#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/view/main_window_view.h"
#include "ops/parameter_memory.h"
#include "started_program.h"
#include "test_program.h"

using namespace zrk;

namespace {

struct Reporting : test::ShownProgram {
    QTemporaryDir folder;
    test::RecordingUi& ui() { return p.machine.ui; }
    std::string file(const char* name) const { return folder.filePath(name).toStdString(); }
    QByteArray content(const char* name) const {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

}  // namespace

class ReportButtonTest : public QObject {
    Q_OBJECT

private slots:
    void ctrlPAsksTheNamesOnceThenTheButtonWritesAgain() {
        Reporting r;
        QCOMPARE(ops::readUnit(r.p.program.state), ops::End::Done);
        r.ui().textAnswers = {{"Ana Núñez", "Muelle 7"}};
        r.ui().files = {r.file("visit.pdf"), r.file("visit.html")};
        QApplication::setActiveWindow(&r.view);
        QVERIFY(QTest::qWaitForWindowActive(&r.view));
        QTest::keyClick(&r.view, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(r.content("visit.pdf").startsWith("%PDF-"));
        QCOMPARE(r.p.frm().status(), "Report written: " + r.file("visit.pdf"));
        QCOMPARE(r.ui().lastFilter, std::string("Service reports|*.html *.pdf|All files"));

        auto* button = qobject_cast<QAbstractButton*>(r.view.widgetFor(r.p.frm().CInforme));
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->text(), QString("Report..."));
        button->click();
        // Asked once: the second report takes the kept names.
        QCOMPARE(r.ui().textQuestions.size(), std::size_t{1});
        const QByteArray html = r.content("visit.html");
        QVERIFY(html.contains("Ana Núñez"));
        QVERIFY(html.contains("Muelle 7"));
        QVERIFY(r.ui().messages.empty());
        if (qEnvironmentVariableIsSet("ZRK_SCREENSHOT_DIR")) {
            const QString shots = qEnvironmentVariable("ZRK_SCREENSHOT_DIR");
            QFile::remove(shots + "/report.pdf");
            QFile::copy(r.folder.filePath("visit.pdf"), shots + "/report.pdf");
            r.view.grab().save(shots + "/report_button.png");
        }
    }

    void inSpanishTheButtonAndTheReportAreSpanish() {
        test::WindowedProgram p{test::kDefaultIni, test::simulatedUnit(), "es-ES"};
        gui::MainWindowView view{p.program};
        p.program.Main();
        view.show();
        QTemporaryDir folder;
        QCOMPARE(ops::readUnit(p.program.state), ops::End::Done);
        p.machine.ui.textAnswers = {{"Ana Núñez", "Muelle 7"}};
        p.machine.ui.files = {folder.filePath("visita.pdf").toStdString(),
                              folder.filePath("visita.html").toStdString()};
        auto* button = qobject_cast<QAbstractButton*>(view.widgetFor(p.frm().CInforme));
        QCOMPARE(button->text(), QString("Informe..."));
        QCOMPARE(p.machine.ui.textQuestions.size(), std::size_t{0});
        button->click();
        button->click();
        QCOMPARE(p.machine.ui.textQuestions[0], (std::vector<std::string>{"Técnico", "Emplazamiento"}));
        QFile html(folder.filePath("visita.html"));
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(html.readAll());
        QVERIFY(page.contains("<html lang=\"es\">"));
        QVERIFY(page.contains("Informe de servicio"));
        QVERIFY(page.contains("Parámetros leídos"));
        if (qEnvironmentVariableIsSet("ZRK_SCREENSHOT_DIR")) {
            const QString shots = qEnvironmentVariable("ZRK_SCREENSHOT_DIR");
            QFile::remove(shots + "/informe.pdf");
            QFile::copy(folder.filePath("visita.pdf"), shots + "/informe.pdf");
        }
    }

    void cancellingTheNamesOrTheFileWritesNothing() {
        Reporting r;
        r.view.widgetFor(r.p.frm().CInforme)->setFocus();
        qobject_cast<QAbstractButton*>(r.view.widgetFor(r.p.frm().CInforme))->click();
        QCOMPARE(r.ui().textQuestions.size(), std::size_t{1});
        r.ui().textAnswers = {{"Ana", "Muelle 7"}};
        qobject_cast<QAbstractButton*>(r.view.widgetFor(r.p.frm().CInforme))->click();
        QVERIFY(QDir(r.folder.path()).isEmpty());
        // Another extension: said, and nothing written.
        r.ui().files = {r.file("visit.doc")};
        qobject_cast<QAbstractButton*>(r.view.widgetFor(r.p.frm().CInforme))->click();
        QCOMPARE(r.ui().messages.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(r.ui().messages[0].text).contains(".doc"));
        QVERIFY(QDir(r.folder.path()).isEmpty());
    }
};

QTEST_MAIN(ReportButtonTest)
#include "report_button_test.moc"
