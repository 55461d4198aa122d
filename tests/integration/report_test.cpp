// zrkctl report as the engineer runs it, a process on the simulated unit with
// no display: the PDF's text, as poppler's pdftotext extracts it, says what
// the HTML says, and holds the unit, its fields and the change just made.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct Ran {
    int code = -1;
    QString out, err;
};

// zrkctl with a home of its own (settings, write record) and no display.
Ran zrkctl(const QTemporaryDir& home, const QStringList& args, const QString& language = "en_US.UTF-8") {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "LC_MESSAGES"})
        environment.remove(name);
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.insert("LC_ALL", language);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home.path());
    process.start(QStringLiteral(ZRKCTL_EXECUTABLE), QStringList{"--simulate"} + args);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString pdfText(const QString& pdf) {
    QProcess process;
    // -raw: the order the PDF draws in, a table row by row, as the HTML has it.
    process.start("pdftotext", {"-raw", "-enc", "UTF-8", pdf, "-"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (Debian's poppler-utils) did not run on " << pdf.toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Text between tags as a reader sees it.
QString unescaped(QString text) {
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
}

// The text a reader sees, without the picture (an image in the PDF), with
// no spaces: the two lay lines and cells out differently.
QString bareHtmlText(QString html) {
    html.remove(QRegularExpression("<svg.*</svg>", QRegularExpression::DotMatchesEverythingOption));
    html.remove(QRegularExpression("<head>.*</head>", QRegularExpression::DotMatchesEverythingOption));
    html.remove(QRegularExpression("<p class=\"foot\">[^<]*</p>"));
    html.remove(QRegularExpression("<[^>]*>"));
    return unescaped(html).remove(QRegularExpression("\\s"));
}

// The PDF's text without the foot of each page.
QString barePdfText(const QString& text, const QString& footStart) {
    QString kept;
    for (const QString& line : text.split('\n'))
        if (!line.startsWith(footStart)) kept += line;
    return kept.remove(QRegularExpression("\\s"));
}

// The cells of the HTML's tables, as the reader reads them.
QStringList cellsOf(const QString& html) {
    QStringList cells;
    const QRegularExpression cell("<t[dh][^>]*>(?:<b>)?([^<]*)(?:</b>)?</t[dh]>");
    for (auto match = cell.globalMatch(html); match.hasNext();) {
        const QString text = unescaped(match.next().captured(1));
        if (!text.isEmpty()) cells << text;
    }
    return cells;
}

TEST(ZrkctlReport, ThePdfSaysWhatTheHtmlSaysWithTheChangeJustMade) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The change just before: a verified write of this unit today.
    const Ran set = zrkctl(home, {"set", "TPWMLed=81"});
    ASSERT_EQ(set.code, 0) << set.err.toStdString();
    const QStringList names{"--engineer", "Ana Núñez", "--site", "Muelle 7"};
    const Ran pdf = zrkctl(home, QStringList{"report", "-o", "visit.pdf"} + names);
    ASSERT_EQ(pdf.code, 0) << pdf.err.toStdString();
    EXPECT_TRUE(pdf.out.contains("Report written: visit.pdf")) << pdf.out.toStdString();
    // The names are kept: the HTML is made without them.
    const Ran html = zrkctl(home, {"report", "-o", "visit.html"});
    ASSERT_EQ(html.code, 0) << html.err.toStdString();

    const QString text = pdfText(home.filePath("visit.pdf"));
    const QString page = fileText(home.filePath("visit.html"));
    ASSERT_FALSE(text.isEmpty());
    // Same document, but for the minute in its date if a minute turned between the runs.
    const QRegularExpression minute("\\d{4}-\\d\\d-\\d\\d\\s*\\d\\d:\\d\\d");
    const QString pdfWords = barePdfText(text, "ZRK service tool").remove(minute);
    const QString htmlWords = bareHtmlText(page).remove(minute);
    qsizetype same = 0;
    while (same < pdfWords.size() && same < htmlWords.size() && pdfWords[same] == htmlWords[same]) ++same;
    EXPECT_EQ(pdfWords, htmlWords) << "first difference after \"" << pdfWords.mid(same - 40, 40).toStdString()
                                   << "\": \"" << pdfWords.mid(same, 60).toStdString() << "\" against \""
                                   << htmlWords.mid(same, 60).toStdString() << "\"";
    EXPECT_TRUE(text.contains(QRegularExpression("ZRK service tool 1\\.\\d+\\.\\d+ · page 1 of \\d")));

    // Every cell: the identifier, each used field's caption and value, the
    // change with its outcome, the names.
    const QStringList cells = cellsOf(page);
    EXPECT_GT(cells.size(), 100);
    const QString bare = QString(text).remove(QRegularExpression("\\s"));
    for (const QString& cell : cells)
        if (!cell.contains(minute)) {
            EXPECT_TRUE(bare.contains(QString(cell).remove(QRegularExpression("\\s")))) << cell.toStdString();
        }
    for (const char* expected : {"ZRK LED DEMO 01", "PWM Led", "verified", "Ana Núñez", "Muelle 7"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(text.contains(QRegularExpression("PWM Led 80 81 verified"))) << text.toStdString();
}

TEST(ZrkctlReport, InSpanishOnLetterPaper) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(zrkctl(home, {"set", "TPWMLed=81"}, "es_ES.UTF-8").code, 0);
    const Ran run =
        zrkctl(home, {"report", "-o", "visita.pdf", "--paper", "letter", "--engineer", "Ana", "--site", "Faro"},
               "es_ES.UTF-8");
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QString text = pdfText(home.filePath("visita.pdf"));
    for (const char* expected : {"Informe de servicio", "Parámetros leídos", "verificado", "página 1 de"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    QProcess info;
    info.start("pdfinfo", {home.filePath("visita.pdf")});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains("612 x 792 pts (letter)"));
}

TEST(ZrkctlReport, UsageErrorsWriteNothing) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const QStringList& args : {QStringList{"report"}, QStringList{"report", "-o", "visit.txt"},
                                    QStringList{"report", "-o", "visit.pdf", "--since", "yesterday"},
                                    QStringList{"report", "-o", "visit.pdf", "--paper", "a3"}}) {
        const Ran run = zrkctl(home, args);
        EXPECT_EQ(run.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("zrkctl: report: ")) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(home.filePath("visit.pdf")));
    EXPECT_FALSE(QFile::exists(home.filePath("visit.txt")));
}

}  // namespace
