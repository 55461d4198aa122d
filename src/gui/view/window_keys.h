#pragma once

#include <QKeySequence>
#include <functional>

class QWidget;

namespace zrk::gui {

// The keys that open the tool's windows and press its buttons, in one form.

// `key` anywhere in `window` (not only in the widget that has the focus) does `action`.
void onKey(QWidget& window, const QKeySequence& key, std::function<void()> action);
// Shows a window of its own in front and gives it the keyboard.
void bringToFront(QWidget& window);
// Clicks a button as the operator would: not while it is off or hidden.
void pressIfOn(QWidget* button);

}  // namespace zrk::gui
