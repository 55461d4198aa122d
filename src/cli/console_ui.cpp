#include "cli/console_ui.h"

namespace zrk::cli {

void ConsoleUserInterface::messageBox(const std::string& text, const std::string&, Icon) {
    err_ << "zrkctl: " << text << '\n';
}

std::optional<std::vector<std::string>> ConsoleUserInterface::askTexts(const std::string& question,
                                                                       const std::vector<std::string>& labels,
                                                                       const std::vector<std::string>& values,
                                                                       const std::string&) {
    if (answers_ == nullptr) return std::nullopt;
    err_ << question << '\n';
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string& value = i < values.size() ? values[i] : std::string();
        err_ << labels[i] << (value.empty() ? "" : " [" + value + "]") << ": " << std::flush;
        std::string line;
        // End of input is a cancel: nothing half answered is kept.
        if (!std::getline(*answers_, line)) return std::nullopt;
        texts.push_back(line.empty() ? value : line);
    }
    return texts;
}

}  // namespace zrk::cli
