#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "tables/sector_diagram.h"

class QLabel;
class QListWidget;
class QMainWindow;
class QPushButton;

namespace zrk::app {
class Program;
}

namespace zrk::gui {

// The diagram as the core draws it (its SVG, scaled to fit), with the
// sector under the mouse as a tooltip and a sector chosen by the arrow keys
// outlined. Points are found from the core's geometry, not from pixels.
class SectorPicture : public QWidget {
    Q_OBJECT
public:
    explicit SectorPicture(QWidget* parent = nullptr);

    void setDiagram(tables::SectorDiagram diagram, std::string svg, double svgHeight, std::string tip);
    // Where a point of the SVG lies on the widget, and back.
    QPointF widgetPoint(const tables::Point& point) const;
    tables::Point svgPoint(const QPointF& position) const;
    // The tooltip at a widget position: the sector there, or the overlap or
    // gap whose mark lies there, or nothing.
    QString toolTipAt(const QPoint& position) const;
    // The sector the arrow keys chose, if any.
    std::optional<tables::Sector> chosen() const;
    // Called with the text of the chosen sector, as the keys move it.
    std::function<void(const QString&)> onChosen;
    std::function<QString(const tables::Sector&)> describe;
    std::function<QString(const tables::Finding&)> describeFinding;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF drawnRect() const;

    tables::SectorDiagram diagram_;
    std::string svg_;
    double svgHeight_ = 1;
    int chosen_ = -1;  // index into the diagram's sectors
};

// The "Sector diagram" window: the flash-pattern table drawn as rings, its
// findings, the period of one revolution, and SVG and PNG export. A view of
// the window model only: it follows the grid, the colour labels and the user
// speed as they change, and changes nothing. Ctrl+D in the main window and
// the Sectors button open it.
class SectorDiagramView : public QWidget {
    Q_OBJECT
public:
    SectorDiagramView(app::Program& program, QMainWindow& mainWindow);
    ~SectorDiagramView() override;
    SectorDiagramView(const SectorDiagramView&) = delete;
    SectorDiagramView& operator=(const SectorDiagramView&) = delete;

    void open();
    // Draws the table as the form holds it now.
    void refresh();

    SectorPicture* picture() const { return picture_; }
    QListWidget* findings() const { return findings_; }
    QLabel* period() const { return period_; }
    const std::string& svg() const { return svg_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void scheduleRefresh();
    void exportAs(bool png);

    app::Program& program_;
    SectorPicture* picture_;
    QLabel* chosenLabel_;
    QLabel* period_;
    QListWidget* findings_;
    QPushButton* exportSvg_;
    QPushButton* exportPng_;
    QPushButton* close_;
    std::string svg_;  // the document an export writes, findings and all
    int hubToken_ = 0;
    bool refreshPending_ = false;
};

}  // namespace zrk::gui
