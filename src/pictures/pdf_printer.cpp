#include "pictures/pdf_printer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "pictures/svg_picture.h"

namespace zrk::pictures {
namespace {

// DejaVu carries every letter of Spanish and French; Qt falls back to the
// system's sans serif face when it is missing.
constexpr const char* kFace = "DejaVu Sans";
constexpr int kResolution = 300;
constexpr double kMarginMillimetres = 18;
// Pictures are drawn this many times their own size, sharp on paper.
constexpr double kPictureScale = 2.5;

}  // namespace

platform::DocumentPrinter::Paper PdfPrinter::defaultPaper() const {
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? Paper::Letter : Paper::A4;
}

std::optional<std::string> PdfPrinter::pdf(const std::string& html, const std::vector<Picture>& pictures,
                                           const Footer& footer, Paper paper, std::string& why) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        why = "no fonts without a graphical application";
        return std::nullopt;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    writer.setPageSize(QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4));
    writer.setPageMargins(QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                          QPageLayout::Millimeter);
    writer.setCreator(QStringLiteral("ZRK service tool"));

    QTextDocument document;
    QFont face(QString::fromLatin1(kFace), 10);
    face.setStyleHint(QFont::SansSerif);
    document.setDefaultFont(face);
    document.documentLayout()->setPaintDevice(&writer);
    for (const auto& picture : pictures) {
        const QImage image = svgImage(picture.svg, kPictureScale);
        if (image.isNull()) {
            why = "picture " + picture.name + " cannot be drawn";
            return std::nullopt;
        }
        document.addResource(QTextDocument::ImageResource, QUrl(QString::fromStdString(picture.name)), image);
    }
    document.setHtml(QString::fromStdString(html));
    // Without ligatures, so that "verified" is found and copied from the PDF
    // as typed, not with an "fi" glyph: Qt shapes none once spacing is set.
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    QTextCharFormat spaced;
    spaced.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    spaced.setFontLetterSpacing(0.05);  // a twentieth of a dot: above Qt's rounding to none
    all.mergeCharFormat(spaced);

    // The body fills the page above a strip for the foot.
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    const double footHeight = QFontMetricsF(face, &writer).height() * 2.2;
    const QSizeF body(page.width(), page.height() - footHeight);
    document.setPageSize(body);
    const int pages = document.pageCount();

    QPainter painter;
    if (!painter.begin(&writer)) {
        why = "the PDF writer did not start";
        return std::nullopt;
    }
    QFont footFace = face;
    footFace.setPointSizeF(8);
    for (int index = 0; index < pages; ++index) {
        if (index > 0) writer.newPage();
        painter.save();
        painter.translate(0, -body.height() * index);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, body.height() * index, body.width(), body.height());
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(footFace);
        painter.setPen(QColor(0x44, 0x44, 0x44));
        painter.drawText(QRectF(0, body.height(), body.width(), footHeight), Qt::AlignRight | Qt::AlignBottom,
                         QString::fromStdString(footer(index + 1, pages)));
    }
    painter.end();
    buffer.close();
    return buffer.data().toStdString();
}

}  // namespace zrk::pictures
