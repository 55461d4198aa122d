#include "gui/view/sector_diagram_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/program.h"
#include "files/atomic_write.h"
#include "gui/view/model_text.h"
#include "gui/view/window_keys.h"
#include "pictures/svg_picture.h"
#include "tables/sector_diagram_svg.h"
#include "texts/text_ids.h"

namespace zrk::gui {

SectorPicture::SectorPicture(QWidget* parent) : QWidget(parent) {
    setObjectName("sectorPicture");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(430, 340);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SectorPicture::setDiagram(tables::SectorDiagram diagram, std::string svg, double svgHeight, std::string tip) {
    const auto previous = chosen();
    diagram_ = std::move(diagram);
    svg_ = std::move(svg);
    svgHeight_ = svgHeight;
    // The keys keep their sector across an edit when it is still there.
    chosen_ = -1;
    for (std::size_t i = 0; previous && i < diagram_.sectors.size(); ++i)
        if (diagram_.sectors[i].row == previous->row && diagram_.sectors[i].pair == previous->pair)
            chosen_ = static_cast<int>(i);
    setAccessibleDescription(toQt(tip));
    updateGeometry();
    update();
}

QSize SectorPicture::sizeHint() const {
    return {static_cast<int>(tables::kSvgWidth), heightForWidth(static_cast<int>(tables::kSvgWidth))};
}

int SectorPicture::heightForWidth(int width) const {
    return static_cast<int>(width * svgHeight_ / tables::kSvgWidth + 0.5);
}

QRectF SectorPicture::drawnRect() const {
    const double scale = std::min(width() / tables::kSvgWidth, height() / svgHeight_);
    const QSizeF size(tables::kSvgWidth * scale, svgHeight_ * scale);
    // At the top, where the window's texts begin, centred across.
    return {QPointF((width() - size.width()) / 2, 0), size};
}

QPointF SectorPicture::widgetPoint(const tables::Point& point) const {
    const QRectF r = drawnRect();
    const double scale = r.width() / tables::kSvgWidth;
    return r.topLeft() + QPointF(point.x * scale, point.y * scale);
}

tables::Point SectorPicture::svgPoint(const QPointF& position) const {
    const QRectF r = drawnRect();
    const double scale = r.width() / tables::kSvgWidth;
    const QPointF p = (position - r.topLeft()) / scale;
    return {p.x(), p.y()};
}

QString SectorPicture::toolTipAt(const QPoint& position) const {
    const tables::Point p = svgPoint(position);
    if (const auto sector = tables::sectorAt(diagram_, p.x, p.y); sector && describe) return describe(*sector);
    if (const auto mark = tables::markAt(diagram_, p.x, p.y); mark && describeFinding) return describeFinding(*mark);
    return {};
}

std::optional<tables::Sector> SectorPicture::chosen() const {
    if (chosen_ < 0 || chosen_ >= static_cast<int>(diagram_.sectors.size())) return std::nullopt;
    return diagram_.sectors[static_cast<std::size_t>(chosen_)];
}

bool SectorPicture::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

void SectorPicture::keyPressEvent(QKeyEvent* event) {
    const int count = static_cast<int>(diagram_.sectors.size());
    const int step = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down ? 1
                     : event->key() == Qt::Key_Left || event->key() == Qt::Key_Up  ? -1
                                                                                   : 0;
    if (step == 0 || count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    chosen_ = chosen_ < 0 ? (step > 0 ? 0 : count - 1) : (chosen_ + step + count) % count;
    if (onChosen && describe) onChosen(describe(*chosen()));
    update();
}

void SectorPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    pictures::drawSvg(painter, svg_, drawnRect());
    const auto sector = chosen();
    if (!sector) return;
    // The chosen sector's outline, over its ring.
    const auto& g = tables::kGeometry;
    const int span = std::max(tables::arcSpan({sector->start, sector->end}), 1);
    QPainterPath path;
    for (int side = 0; side < 2; ++side) {
        const double radius = side == 0 ? g.ringInner(sector->row + 1) : g.ringInner(sector->row);
        for (int i = 0; i <= span; ++i) {
            const double angle = side == 0 ? sector->start + i : sector->start + span - i;
            const QPointF p = widgetPoint(tables::pointAt(angle, radius));
            if (side == 0 && i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
    }
    path.closeSubpath();
    // Solid, in the focus colour: dashes mark the gaps.
    QPen pen(palette().color(QPalette::Highlight), 3);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

SectorDiagramView::SectorDiagramView(app::Program& program, QMainWindow& mainWindow)
    : QWidget(&mainWindow, Qt::Window), program_(program) {
    setObjectName("SectorDiagram");
    const auto& texts = program.state.texts;
    const auto text = [&texts](int id) { return toQt(texts.CargarTexto(id)); };
    setWindowTitle(text(texts::id::kSectorsTitle));

    picture_ = new SectorPicture(this);
    picture_->describe = [this](const tables::Sector& s) { return toQt(tables::sectorText(s, program_.state.texts)); };
    chosenLabel_ = new QLabel(this);
    chosenLabel_->setObjectName("chosenSector");
    picture_->describeFinding = [this](const tables::Finding& f) {
        return toQt(tables::findingText(f, program_.state.texts));
    };
    picture_->onChosen = [this](const QString& chosen) { chosenLabel_->setText(chosen); };
    period_ = new QLabel(this);
    period_->setObjectName("period");
    period_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    findings_ = new QListWidget(this);
    findings_->setObjectName("findings");
    findings_->setMaximumHeight(150);
    auto* findingsLabel = new QLabel(text(texts::id::kSectorsFindings), this);
    findingsLabel->setBuddy(findings_);

    exportSvg_ = new QPushButton(text(texts::id::kSectorsExportSvg), this);
    exportSvg_->setObjectName("exportSvg");
    exportPng_ = new QPushButton(text(texts::id::kSectorsExportPng), this);
    exportPng_->setObjectName("exportPng");
    close_ = new QPushButton(text(texts::id::kSectorsClose), this);
    close_->setObjectName("close");
    connect(exportSvg_, &QPushButton::clicked, this, [this] { exportAs(false); });
    connect(exportPng_, &QPushButton::clicked, this, [this] { exportAs(true); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exportSvg_);
    buttons->addWidget(exportPng_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture_, 1);
    layout->addWidget(chosenLabel_);
    layout->addWidget(period_);
    layout->addWidget(findingsLabel);
    layout->addWidget(findings_);
    layout->addLayout(buttons);
    setTabOrder(picture_, findings_);
    setTabOrder(findings_, exportSvg_);
    setTabOrder(exportSvg_, exportPng_);
    setTabOrder(exportPng_, close_);
    resize(760, 760);

    onKey(mainWindow, QKeySequence(Qt::CTRL | Qt::Key_D), [this] { open(); });

    auto& frm = program.state.frm;
    hubToken_ = frm.controls().hub().subscribe([this, &frm](form::Control& control, form::Prop prop) {
        const bool table = &control == &frm.MSFlexGridPautas;
        const bool colour = control.name() == "LColor" && prop == form::Prop::Caption;
        const bool speed = &control == &frm.TVelocidadUsuario1 && prop == form::Prop::Text;
        if (table || colour || speed) scheduleRefresh();
    });
}

SectorDiagramView::~SectorDiagramView() { program_.state.frm.controls().hub().unsubscribe(hubToken_); }

void SectorDiagramView::open() {
    bringToFront(*this);
    picture_->setFocus();
}

void SectorDiagramView::scheduleRefresh() {
    // An edit changes many cells and marks at once: one redraw after them.
    if (refreshPending_ || !isVisible()) return;
    refreshPending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { refresh(); }, Qt::QueuedConnection);
}

void SectorDiagramView::refresh() {
    refreshPending_ = false;
    auto& state = program_.state;
    auto diagram = tables::sectorDiagramOfForm(state.frm, state.flash, state.platform.numbers);
    svg_ = tables::sectorDiagramSvg(diagram, state.texts, state.platform.numbers);
    const tables::SvgOptions onScreen{.textBelow = false};
    std::string shown = tables::sectorDiagramSvg(diagram, state.texts, state.platform.numbers, onScreen);
    period_->setText(toQt(tables::periodText(diagram, state.texts, state.platform.numbers)));
    findings_->clear();
    for (const auto& finding : diagram.findings) findings_->addItem(toQt(tables::findingText(finding, state.texts)));
    if (diagram.findings.empty()) findings_->addItem(toQt(state.CargarTexto(texts::id::kSectorsNoFindings)));
    const double height = tables::svgHeight(diagram, onScreen);
    picture_->setDiagram(std::move(diagram), std::move(shown), height, state.CargarTexto(texts::id::kSectorsNote));
    const auto chosen = picture_->chosen();
    chosenLabel_->setText(chosen ? toQt(tables::sectorText(*chosen, state.texts)) : QString());
}

void SectorDiagramView::showEvent(QShowEvent* event) {
    refresh();
    QWidget::showEvent(event);
}

void SectorDiagramView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SectorDiagramView::exportAs(bool png) {
    auto& state = program_.state;
    auto& ui = state.platform.ui;
    const auto path =
        ui.chooseFile(true, state.CargarTexto(png ? texts::id::kSectorsPngFiles : texts::id::kSectorsSvgFiles),
                      png ? "*.png" : "*.svg", {});
    if (!path) return;
    try {
        const std::string content = png ? pictures::svgPng(svg_, 2.0) : svg_;
        if (content.empty()) throw files::FileError(path->string());
        files::writeFileAtomically(*path, content);
    } catch (const files::FileError& error) {
        ui.messageBox(texts::fill(state.CargarTexto(texts::id::kSectorsNotSaved), {error.describe(state.texts)}),
                      state.CargarTexto(texts::id::kSectorsTitle), platform::UserInterface::Icon::Error);
    }
}

}  // namespace zrk::gui
