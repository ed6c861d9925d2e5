#pragma once
// Drives a modal exec(): the action runs on the modal widget that opens.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace test_support {

// The next modal widget that opens.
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

// The modal widget of that object name, once it is the one open.
inline void whenModalNamed(const char* objectName, std::function<void(QWidget*)> action,
                           int triesLeft = 200) {
    QTimer::singleShot(10, [objectName, action = std::move(action), triesLeft]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal->objectName() == objectName) {
            action(modal);
        } else if (triesLeft > 0) {
            whenModalNamed(objectName, std::move(action), triesLeft - 1);
        }
    });
}

}  // namespace test_support
