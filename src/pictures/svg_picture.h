#pragma once

#include <QImage>
#include <string>
#include <string_view>

class QPainter;
class QRectF;

namespace zrk::pictures {

// Draws an SVG document into `target`, keeping its proportions and centred.
// Returns false when Qt cannot read the document.
bool drawSvg(QPainter& painter, std::string_view svg, const QRectF& target);

// The document as an image `scale` times its own size, on its own
// background. A null image when Qt cannot read it. Needs a QGuiApplication
// (the texts need fonts).
QImage svgImage(std::string_view svg, double scale = 1.0);

// The same as PNG file contents; empty when it cannot be drawn.
std::string svgPng(std::string_view svg, double scale = 1.0);

}  // namespace zrk::pictures
