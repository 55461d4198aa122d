#pragma once

#include <istream>
#include <ostream>

#include "platform/user_interface.h"

namespace zrk::cli {

// Without a window a message box is a line on the error stream.
class ConsoleUserInterface : public platform::UserInterface {
public:
    // `answers`: where typed answers come from (standard input on a
    // terminal); without one nobody is asked.
    explicit ConsoleUserInterface(std::ostream& err, std::istream* answers = nullptr) : err_(err), answers_(answers) {}
    void messageBox(const std::string& text, const std::string& title, Icon icon) override;
    // Each label a prompt on the error stream, each answer a line.
    std::optional<std::vector<std::string>> askTexts(const std::string& question,
                                                     const std::vector<std::string>& labels,
                                                     const std::vector<std::string>& values,
                                                     const std::string& title) override;
    void beep() override {}
    // Without a window nobody chooses: the colour stays, no file is picked.
    std::int32_t chooseColor(std::int32_t initial) override { return initial; }
    std::optional<std::filesystem::path> chooseFile(bool, const std::string&, const std::string&,
                                                    const std::string&) override {
        return std::nullopt;
    }
    int screenWidthTwips() const override { return 19200; }
    int screenHeightTwips() const override { return 15360; }

private:
    std::ostream& err_;
    std::istream* answers_;
};

}  // namespace zrk::cli
