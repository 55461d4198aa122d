#pragma once

#include "platform/document_printer.h"

namespace zrk::pictures {

// Qt's own PDF writer lays the report out: its rich-text engine takes the
// HTML, pictures are drawn from their SVG, and each page gets its foot.
// Needs a QGuiApplication (the texts need fonts).
class PdfPrinter : public platform::DocumentPrinter {
public:
    Paper defaultPaper() const override;
    std::optional<std::string> pdf(const std::string& html, const std::vector<Picture>& pictures, const Footer& footer,
                                   Paper paper, std::string& why) override;
};

}  // namespace zrk::pictures
