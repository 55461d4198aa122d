#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zrk::platform {

// Lays out a document as PDF pages. The core writes the document as HTML
// (the part of it a rich-text engine takes) and keeps the file handling.
class DocumentPrinter {
public:
    enum class Paper { A4, Letter };
    // A picture the HTML names in an <img src="NAME">, given as SVG.
    struct Picture {
        std::string name;
        std::string svg;
    };
    // The line at the foot of each page, from its number and the count.
    using Footer = std::function<std::string(int page, int pages)>;

    DocumentPrinter() = default;
    DocumentPrinter(const DocumentPrinter&) = delete;
    DocumentPrinter& operator=(const DocumentPrinter&) = delete;
    virtual ~DocumentPrinter() = default;
    // The paper of the user's region: Letter where it is the custom, else A4.
    virtual Paper defaultPaper() const { return Paper::A4; }
    // The PDF file's bytes; nothing when this platform cannot print, with the
    // reason in `why`.
    virtual std::optional<std::string> pdf(const std::string& html, const std::vector<Picture>& pictures,
                                           const Footer& footer, Paper paper, std::string& why) = 0;

    // For platforms that print nothing (most tests).
    static DocumentPrinter& none() {
        class None : public DocumentPrinter {
        public:
            std::optional<std::string> pdf(const std::string&, const std::vector<Picture>&, const Footer&, Paper,
                                           std::string& why) override {
                why = "PDF is not available here";
                return std::nullopt;
            }
        };
        static None instance;
        return instance;
    }
};

}  // namespace zrk::platform
