#include "pictures/svg_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace zrk::pictures {
namespace {

QByteArray bytesOf(std::string_view svg) { return QByteArray(svg.data(), static_cast<qsizetype>(svg.size())); }

}  // namespace

bool drawSvg(QPainter& painter, std::string_view svg, const QRectF& target) {
    QSvgRenderer renderer(bytesOf(svg));
    if (!renderer.isValid()) return false;
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, target);
    return true;
}

QImage svgImage(std::string_view svg, double scale) {
    // Without one the texts have no fonts, and Qt gives up on the process.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return {};
    QSvgRenderer renderer(bytesOf(svg));
    if (!renderer.isValid()) return {};
    const QSizeF size = renderer.viewBoxF().size() * scale;
    QImage image(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return image;
}

std::string svgPng(std::string_view svg, double scale) {
    const QImage image = svgImage(svg, scale);
    if (image.isNull()) return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return png.toStdString();
}

}  // namespace zrk::pictures
