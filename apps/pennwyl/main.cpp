// Pennwyl: one copy per program folder (a second start brings the first one's window to the
// front); the main window, opening the picture named on the command line.
#include <QApplication>
#include <QScreen>

#include "common/files.h"
#include "common/fonts.h"
#include "common/instance_lock.h"
#include "common/ui/front_requests.h"
#include "common/ui/qt_services.h"
#include "common/ui/translations.h"
#include "paint/image_files.h"
#include "paint/paint_state.h"
#include "paint/ui/main_window.h"

int main(int argc, char** argv) {
    vb::ensureRuntimeFolder();
    QApplication app(argc, argv);
    std::string appDir = vb::programFolder("PENNWYL_HOME", "Pennwyl");
    const std::string front =
        vb::frontRequestName(vb::instanceLockPath(vb::runtimeFolder(), "pennwyl", appDir));
    auto lock = vb::takeInstanceLock(vb::runtimeFolder(), "pennwyl", appDir);
    if (!lock) {
        // Another copy runs: its window comes to the front, and this one ends.
        vb::askToFront(front);
        return 0;
    }

    vb::installFontSubstitutions();
    pennwyl::usePictureLimit();
    vb::installJapaneseTranslations(app);
    pennwyl::PaintState state;
    pennwyl::setProgramFolders(state, appDir.substr(0, appDir.size() - 1));
    pennwyl::makeDefaultFolders(state);
    vb::QtMessageService messages;
    pennwyl::MDIPForm frame(state, messages);
    vb::FrontRequests frontRequests(front, [&frame] { vb::bringToFront(&frame); });
    messages.setParent(&frame);
    // Maximised; without a window manager the frame takes the screen itself.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        frame.setGeometry(screen->availableGeometry());
    frame.showMaximized();
    state.PaintBehind = 0;
    // The picture to open is the first argument, as it came (never a command text to split).
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && !args[1].isEmpty()) frame.FilLOAD2(args[1].toStdString());
    return app.exec();
}
