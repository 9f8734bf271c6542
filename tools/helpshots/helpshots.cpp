// helpshots: takes the pictures of Brakmoor's help pages from the program's own windows, as a
// user sees them on a desktop (run it under an X server with a window manager, e.g. Xvfb and
// openbox at 1280 × 800):
//
//   helpshots HOUSE_FOLDER OUTDIR
//
// starts the whole program in a fresh program folder seeded from the build's resources, with the
// settings a first start proposes: the drawing sets, DXF/SXF files and bitmaps in the folder
// Brakmoor of the user's documents folder. It copies the drawing set HOUSE from HOUSE_FOLDER
// (its .M1, .M2, .CGK and MPLNDAT.IDX) into that folder, opens it, and writes into OUTDIR each
// plan mode's tool window (rooms.png, plan.png, fittings.png, symbols.png, roof.png) and the
// symbol mode's CG記号 window (cg.png), the main window in the plan input zoomed to the house
// (window.png, at half size) and the box 環境設定 (settings.png). The pictures are cropped to the
// window they show and kept in 256 colours, so they stay small.
//
// The documents folder is the one of the HOME it runs with, so that 環境設定 shows the folders
// as the user sees them: run it with HOME set to a fresh home (a Japanese session names
// ~/ドキュメント in ~/.config/user-dirs.dirs). It refuses a home whose Brakmoor folder is there
// already, so that no user's drawing sets are touched, and removes the folder it made.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <string>

#include "brakmoor_wiring.h"
#include "common/files.h"
#include "common/fonts.h"
#include "common/program_resources.h"
#include "common/ui/translations.h"
#include "core/click_dispatch.h"
#include "core/menu_states.h"
#include "core/ui/main_window_start.h"
#include "plan/ui/kigo_window.h"
#include "project/drawing_files.h"
#include "project/env_settings.h"
#include "tools/common/console_services.h"

namespace fs = std::filesystem;

namespace {

// A picture in at most 256 colours: the windows' flat colours and the text's edges.
bool savePicture(const QImage& image, const QString& path) {
    const QImage small = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (small.save(path, "PNG", 9)) return true;
    std::fprintf(stderr, "helpshots: cannot write %s\n", path.toLocal8Bit().constData());
    return false;
}

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(30);
    }
}

QWidget* shownChild(QWidget* root, const char* name) {
    for (QWidget* w : root->findChildren<QWidget*>(QString::fromUtf8(name)))
        if (w->isVisible()) return w;
    return nullptr;
}

// The next top-level window of the class `name` that is shown, grabbed and closed.
void grabWhenShown(const char* name, const QString& path, bool& ok, int tries = 200) {
    QTimer::singleShot(20, [=, &ok] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() &&
                QString::fromUtf8(w->metaObject()->className()).endsWith(QString::fromUtf8(name))) {
                QTest::qWait(100);
                ok = savePicture(w->grab().toImage(), path) && ok;
                // Left as a user leaves it: by its 中止 or 取消 button where it has one.
                for (auto* b : w->findChildren<QPushButton*>())
                    if (b->text().remove(QChar(0x3000)) == QStringLiteral("中止") ||
                        b->text().remove(QChar(0x3000)) == QStringLiteral("取消")) {
                        b->click();
                        return;
                    }
                w->close();
                return;
            }
        if (tries > 0) grabWhenShown(name, path, ok, tries - 1);
    });
}

// The plan zoomed with 拡  大 to the floor's elements and rooms and a grid step round them, as a
// user drags the zoom box over the house, so that the house fills the drawing window. The table
// holds tenths of the canvas unit the picks are given in; a column's second point is (0, 0).
void zoomToHouse(brak::App& app) {
    const brak::AppState& s = app.s;
    const int f = s.CurFloor;
    brak::ExtentBox box;
    for (int e = 1; e < s.PlanElemNext(1, f); ++e) {
        const int x1 = s.PlanElem(1, f, e), y1 = s.PlanElem(2, f, e);
        const int x2 = s.PlanElem(3, f, e), y2 = s.PlanElem(4, f, e);
        if (x2 == 0 && y2 == 0)
            box.add(x1, y1, x1, y1);
        else
            box.add(x1, y1, x2, y2);
    }
    // The rooms' rectangles too, as a porch reaches past the walls (a stair's treads, packed
    // otherwise, lie inside its room).
    for (int e = 1; e < s.RoomElemNext(f); ++e) {
        int v[9];
        for (int k = 1; k <= 8; ++k) v[k] = s.RoomElem(k, f, e);
        if (v[5] > 0 && v[6] == 0 && v[7] == 0 && v[8] == 0 && v[1] >= 0 && v[2] >= 0 &&
            v[3] >= 0 && v[4] >= 0)
            box.add(v[1], v[2], v[3], v[4]);
    }
    if (!box.any) return;
    brak::zoomCommand(app);
    for (const auto& [x, y] : {std::pair{box.minX / 10 - 48, box.minY / 10 - 48},
                               std::pair{box.maxX / 10 + 48, box.maxY / 10 + 48}}) {
        brak::SakuzTrack(app, x, y);
        brak::SakuzPick(app, 1);
    }
    // The pointer moved off the zoom box's corner: the plan input's prompt is back, as after a
    // user's next move, and the cross-hair leaves the picture.
    brak::SakuzTrack(app, (box.minX + box.maxX) / 20, (box.minY + box.maxY) / 20);
    brak::Croff(app);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: helpshots HOUSE_FOLDER OUTDIR\n");
        return 2;
    }
    vb::installProgramFont();
    vb::installJapaneseTranslations(qapp);
    const std::string house = argv[1];
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);

    // The settings a first start writes, its folders in the user's documents; the drawing set
    // copied there, as the user keeps it.
    const std::string dataDir = vb::userWorkFolder();
    if (fs::exists(dataDir)) {
        std::fprintf(stderr,
                     "helpshots: %s is there already: run it with HOME set to a fresh home\n",
                     dataDir.c_str());
        return 2;
    }
    QTemporaryDir programFolder;
    const std::string appDir = programFolder.path().toStdString() + "/";
    vb::seedFolder(vb::installedResources(QCoreApplication::applicationDirPath().toStdString()),
                   appDir);
    brak::writeSettings(appDir, brak::repairSettings({}));
    struct MadeFolder {
        std::string path;
        ~MadeFolder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } made{dataDir};
    for (const char* f : {"HOUSE.M1", "HOUSE.M2", "HOUSE.CGK", "MPLNDAT.IDX"}) {
        std::error_code ec;
        fs::copy_file(fs::path(house) / f, dataDir + f, ec);
        if (ec) {
            std::fprintf(stderr, "helpshots: %s is not in %s\n", f, house.c_str());
            return 2;
        }
    }

    tools::ConsoleMessages messages;
    tools::NoLauncher processes;
    tools::NoDesktop desktop;
    tools::RealClock clock;
    tools::NoUi ui;
    brak::App app(brak::Services{messages, processes, desktop, clock, ui});
    std::unique_ptr<brak::ProgramWiring> wiring;
    brak::WindowStartOptions options;
    options.appDir = appDir;
    options.sleep = [](std::chrono::milliseconds) {};
    options.onMainWindow = [&](brak::MDIHForm& w) { wiring = brak::wireProgram(app, w); };
    auto window = brak::startMainWindow(app, options);
    if (!window) return 1;
    window->setGeometry(0, 0, 1280, 800);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return 1;
    window->onProgramEnd = [] {};

    bool ok = true;
    app.s.FileName = "HOUSE";
    brak::setChosenMenus(app);
    brak::notifyMain(app);
    struct Mode {
        const char* item;
        const char* palette;
        const char* file;
    } modes[] = {
        {"Fmenu20", "FormHeya", "rooms.png"},      {"Fmenu21", "FormHeim", "plan.png"},
        {"Fmenu22", "FormTategu", "fittings.png"}, {"Fmenu23", "FormKigo", "symbols.png"},
        {"Fmenu24", "FormYane", "roof.png"},
    };
    for (const Mode& m : modes) {
        window->menuItem(m.item)->trigger();
        settle();
        QWidget* palette = shownChild(window.get(), m.palette);
        if (!palette) {
            std::fprintf(stderr, "helpshots: %s shows no %s\n", m.item, m.palette);
            ok = false;
            continue;
        }
        ok = savePicture(palette->grab().toImage(), out + "/" + m.file) && ok;
        if (auto* kigo = qobject_cast<brak::FormKigo*>(palette)) {
            // The CG記号 window over the symbol mode's tool window.
            kigo->command1()->click();
            settle();
            if (QWidget* cg = shownChild(window.get(), "FormKicg"))
                ok = savePicture(cg->grab().toImage(), out + "/cg.png") && ok;
        }
        if (QString(m.item) == QLatin1String("Fmenu21")) {
            zoomToHouse(app);
            settle();
            ok = savePicture(window->grab().toImage().scaled(640, 400, Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation),
                             out + "/window.png") &&
                 ok;
        }
    }
    grabWhenShown("FormPRset", out + "/settings.png", ok);
    window->menuItem("Smenu1")->trigger();
    settle();
    QTest::qWait(400);
    for (const std::string& line : messages.lines) std::fprintf(stderr, "%s\n", line.c_str());
    return ok ? 0 : 1;
}
