#pragma once

#include <string>
#include <string_view>

namespace zrk::platform {

// Text as XML and HTML take it between tags and in quoted attributes: &, <, >
// and " written as entities, a line break as a space (a caption's break is
// the window's, not the document's).
inline std::string escapedXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\n':
                out += ' ';
                break;
            default:
                out += ch;
        }
    }
    return out;
}

}  // namespace zrk::platform
