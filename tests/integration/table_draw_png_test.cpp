// zrkctl table draw FILE.png as a process with no display and no platform
// named: the picture it leaves loads as an image of the diagram's size.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

void startZrkctl(QProcess& zrkctl, const QStringList& args) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    zrkctl.setProcessEnvironment(environment);
    zrkctl.start(QStringLiteral(ZRKCTL_EXECUTABLE), args);
}

// A table file: the unit's table would cost half a minute of wire time.
QString tableFile(const QTemporaryDir& folder) {
    QString rows;
    for (int row = 0; row < 8; ++row) {
        QString entries = row < 2 ? QString("%1, %2").arg(row * 90).arg(row * 90 + 120) : "511, 511";
        for (int col = 2; col < 32; ++col) entries += ", 511";
        rows += (row > 0 ? ", [" : "[") + entries + "]";
    }
    const QString path = folder.filePath("table.json");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("{\"colors\": [255, 65280, 0, 0, 0, 0, 0, 0], \"pattern\": [" + rows + "]}").toUtf8());
    return path;
}

TEST(ZrkctlDraw, APngNeedsNoDisplay) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath("sectors.png");
    QProcess zrkctl;
    startZrkctl(zrkctl, {"table", "draw", png, tableFile(folder)});
    ASSERT_TRUE(zrkctl.waitForFinished(-1));
    ASSERT_EQ(zrkctl.exitStatus(), QProcess::NormalExit) << "killed by a signal";
    EXPECT_EQ(zrkctl.exitCode(), 0) << zrkctl.readAllStandardError().toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // Twice the SVG's 940 units across; the circle alone is some 600 high.
    EXPECT_EQ(image.width(), 1880);
    EXPECT_GT(image.height(), 1200);
    EXPECT_LT(image.height(), 4000);
    // Drawn, not blank: the top-left corner is the white ground, the title's
    // first letter is not.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    int dark = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 30; x < 60; ++x) dark += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    EXPECT_GT(dark, 20);
}

TEST(ZrkctlDraw, AnotherExtensionIsAUsageError) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess zrkctl;
    startZrkctl(zrkctl, {"--simulate", "table", "draw", folder.filePath("sectors.jpg")});
    ASSERT_TRUE(zrkctl.waitForFinished(-1));
    EXPECT_EQ(zrkctl.exitCode(), 2);
    EXPECT_TRUE(zrkctl.readAllStandardError().contains(".svg or .png"));
}

}  // namespace
