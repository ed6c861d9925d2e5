#pragma once
// Drives a modal exec(): the action runs on the next modal widget that opens.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace app_test {

inline void whenModal(std::function<void(QWidget*)> action, int triesLeft = 200) {
    QTimer::singleShot(10, [action = std::move(action), triesLeft]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            action(modal);
        } else if (triesLeft > 0) {
            whenModal(std::move(action), triesLeft - 1);
        }
    });
}

// The modal widget that opens over `over` (nested dialogs).
inline void whenModalOver(QWidget* over, std::function<void(QWidget*)> action,
                          int triesLeft = 200) {
    QTimer::singleShot(10, [over, action = std::move(action), triesLeft]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != over && modal->isVisible()) {
            action(modal);
        } else if (triesLeft > 0) {
            whenModalOver(over, std::move(action), triesLeft - 1);
        }
    });
}

}  // namespace app_test
