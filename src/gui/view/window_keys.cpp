#include "gui/view/window_keys.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QWidget>

namespace zrk::gui {

void onKey(QWidget& window, const QKeySequence& key, std::function<void()> action) {
    auto* shortcut = new QShortcut(key, &window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window, std::move(action));
}

void bringToFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

void pressIfOn(QWidget* button) {
    auto* pressed = qobject_cast<QAbstractButton*>(button);
    if (pressed != nullptr && pressed->isEnabled() && pressed->isVisible()) pressed->click();
}

}  // namespace zrk::gui
