// The one QApplication of a window test program, made on first use; a way to act on the
// modal dialog a call is about to open; and a counter of the paints a widget gets.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <functional>

namespace mainwin_test {

inline void ensureQtApp() {
    static int argc = 1;
    static char name[] = "mainwin_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// Runs `act` on the modal widget once it is shown (polling the event loop it runs in).
inline void whenModal(std::function<void(QWidget*)> act, int tries = 200) {
    QTimer::singleShot(10, [act, tries] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            act(w);
        } else if (tries > 0) {
            whenModal(act, tries - 1);
        }
    });
}

// Counts the paint events of the widgets it is installed on.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace mainwin_test
