#pragma once

#include <string>

#include "report/service_report.h"

namespace zrk::report {

// Where the HTML goes: a file of its own, which carries its pictures as
// inline SVG and its foot at the end; or the page layout of a PDF, which
// takes each picture as an image of that name and puts a foot on every page.
enum class HtmlFor { File, Pages };

// The document as one self-contained HTML page (UTF-8, no outside
// resources). The same document gives the same text.
std::string reportHtml(const Document& document, HtmlFor target);

}  // namespace zrk::report
