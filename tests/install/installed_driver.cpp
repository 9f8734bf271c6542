// A user's hand for an installed program: loaded into it with LD_PRELOAD, it starts with the
// program's QApplication and goes one road through the real windows, answering what they ask,
// then ends the program with 0 when the road's last window showed what it should, or with 1 and
// the step it stopped at. The program itself is the one `cmake --install` or the .deb put in
// place; nothing of it is linked here, its windows are found by their titles and object names.
//
//   SUITE_DRIVE=brakmoor  first start: 環境設定 as proposed, then ファイル名設定 with the data
//                         folder SUITE_DRIVE_DATA typed in, its first set chosen, 図面入力; the
//                         plan must be drawn.
//   SUITE_DRIVE=garvine   the pen-width dialog as proposed, the print dialog printing into the
//                         PDF file SUITE_DRIVE_PDF.
//   SUITE_DRIVE=pennwyl   the picture named on the command line must be open in a canvas window.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

QString env(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

void say(const QString& text) {
    std::fprintf(stderr, "driver: %s\n", text.toLocal8Bit().constData());
}

[[noreturn]] void finish(int code, const QString& text) {
    say(text);
    std::fflush(nullptr);
    std::_Exit(code);  // the program's own shutdown asks nothing more of this road
}

QString plain(QString caption) {
    return caption.remove(QLatin1Char('&')).remove(QChar(0x3000)).remove(QLatin1Char(' '));
}

QWidget* visibleTop(const std::function<bool(QWidget*)>& match) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && match(w)) return w;
    return nullptr;
}

QWidget* dialogTitled(const QString& title) {
    return visibleTop([&](QWidget* w) { return plain(w->windowTitle()) == plain(title); });
}

QAction* actionNamed(QWidget* top, const QString& caption) {
    for (QAction* a : top->findChildren<QAction*>())
        if (plain(a->text()) == plain(caption)) return a;
    return nullptr;
}

void click(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

// A message box says something the road did not expect: it is shown in the log and answered
// with its default button, as a hurried user would.
bool answerMessageBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return false;
    say(QStringLiteral("message box \"%1\": %2").arg(box->windowTitle(), box->text()));
    QAbstractButton* b = box->defaultButton();
    if (!b && !box->buttons().isEmpty()) b = box->buttons().first();
    if (b) b->click();
    return true;
}

// How many pixels of a widget's picture are dark: its lines and letters.
int inkedPixels(QWidget* w) {
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qGray(row[x]) < 160) ++inked;
    }
    return inked;
}

struct Road {
    QString program = env("SUITE_DRIVE");
    int step = 0;
    int ticks = 0;
    QTimer timer;

    void tick() {
        if (++ticks > 900)
            finish(1, QStringLiteral("%1 stopped at step %2").arg(program).arg(step));
        if (program == QLatin1String("brakmoor")) brakmoor();
        if (program == QLatin1String("garvine")) garvine();
        if (program == QLatin1String("pennwyl")) pennwyl();
    }

    void brakmoor() {
        if (QWidget* env = dialogTitled(QStringLiteral("環境設定")); env && step == 0) {
            say(QStringLiteral("first start: 環境設定 shown"));
            if (auto* set = env->findChild<QPushButton*>(QStringLiteral("Command1"))) set->click();
            step = 1;
            return;
        }
        if (answerMessageBox()) return;
        QWidget* main = visibleTop([](QWidget* w) { return w->objectName() == "MDIHForm"; });
        if (!main || !main->isEnabled()) return;
        if (step <= 1) {
            if (dialogTitled(QStringLiteral("環境設定"))) return;
            if (QAction* a = actionNamed(main, QStringLiteral("ファイル名設定"))) {
                step = 2;
                QTimer::singleShot(0, a, &QAction::trigger);
            }
            return;
        }
        if (step == 2) {
            QWidget* files = dialogTitled(QStringLiteral("ファイル選択"));
            if (!files) return;
            auto* folder = files->findChild<QLineEdit*>(QStringLiteral("Text1"));
            auto* first = files->findChild<QLabel*>(QStringLiteral("Label2_0"));
            auto* choose = files->findChild<QPushButton*>(QStringLiteral("Command1"));
            if (!folder || !first || !choose)
                finish(1, QStringLiteral("ファイル選択 without its boxes"));
            folder->setText(env("SUITE_DRIVE_DATA"));
            QCoreApplication::processEvents();
            if (first->text().trimmed().isEmpty()) return;
            say(QStringLiteral("ファイル選択: choosing %1").arg(first->text().trimmed()));
            click(first);
            step = 3;
            QTimer::singleShot(0, choose, &QPushButton::click);
            return;
        }
        if (step == 3) {
            if (dialogTitled(QStringLiteral("ファイル選択"))) return;
            if (QAction* a = actionNamed(main, QStringLiteral("図面入力")); a && a->isEnabled()) {
                step = 4;
                QTimer::singleShot(0, a, &QAction::trigger);
            }
            return;
        }
        if (step == 4) {
            QWidget* drawing = main->findChild<QWidget*>(QStringLiteral("FormSakuz"));
            QWidget* picture =
                drawing ? drawing->findChild<QWidget*>(QStringLiteral("Picture3")) : nullptr;
            if (!picture || !picture->isVisible()) return;
            const int inked = inkedPixels(picture);
            if (inked > 500)
                finish(0, QStringLiteral("図面入力 shows the plan: %1 pixels drawn").arg(inked));
        }
    }

    void garvine() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* print = qobject_cast<QPrintDialog*>(modal)) {
            QPrinter* printer = print->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(env("SUITE_DRIVE_PDF"));
            say(QStringLiteral("print dialog: printing into %1").arg(env("SUITE_DRIVE_PDF")));
            print->done(QDialog::Accepted);
            step = 2;
            return;
        }
        if (answerMessageBox()) return;
        if (auto* d = qobject_cast<QDialog*>(modal); d && step == 0) {
            if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("ok"))) {
                say(QStringLiteral("%1: OK").arg(d->windowTitle()));
                ok->click();
                step = 1;
            }
        }
    }

    void pennwyl() {
        const QString picture = QCoreApplication::arguments().value(1);
        QWidget* main = visibleTop([](QWidget* w) { return w->objectName() == "MDIPForm"; });
        if (!main || picture.isEmpty()) return;
        const QString name = picture.section(QLatin1Char('/'), -1);
        for (QWidget* w : main->findChildren<QWidget*>())
            if (w->isVisible() && w->windowTitle().contains(name, Qt::CaseInsensitive))
                finish(0, QStringLiteral("Pennwyl shows %1").arg(w->windowTitle()));
    }
};

void startRoad() {
    if (qEnvironmentVariableIsEmpty("SUITE_DRIVE")) return;
    auto* road = new Road;
    road->timer.setInterval(100);
    QObject::connect(&road->timer, &QTimer::timeout, [road] { road->tick(); });
    road->timer.start();
    say(QStringLiteral("driving %1").arg(road->program));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startRoad)
