// Pennwyl's main window in-process, with scripted message boxes, and helpers to drive its
// dialogs with QTest.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "common/ui/path_text.h"
#include "paint/image_files.h"
#include "paint/paint_state.h"
#include "paint/ui/main_window.h"
#include "support/fakes.h"

namespace e2e {

inline void ensurePaintApp() {
    static int argc = 1;
    static char name[] = "e2e_pennwyl";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// Runs `act` on the next modal window of type W once it is shown.
template <class W>
void whenShown(std::function<void(W*)> act, int tries = 300) {
    QTimer::singleShot(10, [act, tries] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()))
            act(w);
        else if (tries > 0)
            whenShown<W>(act, tries - 1);
    });
}

// Types a file name into a file dialog (or an embedded one) and accepts it with Enter.
inline void chooseFile(QFileDialog* d, const QString& path) {
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    d->setDirectory(QFileInfo(path).path());
    QApplication::processEvents();
    name->clear();
    QTest::keyClicks(name, QFileInfo(path).fileName());
    QTest::keyClick(name, Qt::Key_Return);
}

struct Paint {
    pennwyl::PaintState s;
    testing_support::ScriptedMessages messages;
    std::unique_ptr<pennwyl::MDIPForm> frame;
    bool exposed = false;

    explicit Paint(const std::string& programFolder) {
        ensurePaintApp();
        pennwyl::usePictureLimit();  // as the program does at its start
        pennwyl::setProgramFolders(s, programFolder);
        pennwyl::makeDefaultFolders(s);
        frame = std::make_unique<pennwyl::MDIPForm>(s, messages);
        frame->resize(1200, 800);
        frame->show();
        exposed = QTest::qWaitForWindowExposed(frame.get());
    }
    void choose(const char* item) {
        frame->menuItem(item)->trigger();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The text of a status label; the whole of the file name's, which a long path shows with
    // its middle left out.
    QString status(int i) const {
        return i == 0 ? vb::shownPath(frame->statusLabel(0)) : frame->statusLabel(i)->text();
    }
};

}  // namespace e2e
