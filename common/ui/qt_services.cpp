// Qt implementations of the shared services.
#include "common/ui/qt_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QUrl>

#include "common/ui/text_room.h"

namespace vb {

void QtMessageService::beep() {
    QApplication::beep();
}

Answer QtMessageService::show(const MessageRequest& r) {
    QMessageBox box(parent_);
    box.setWindowTitle(QString::fromStdString(r.title));
    box.setText(QString::fromStdString(r.text));
    switch (r.icon) {
        case Icon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Icon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    struct B {
        QMessageBox::StandardButton button;
        Answer answer;
    };
    std::vector<B> buttons;
    switch (r.buttons) {
        case Buttons::Ok:
            buttons = {{QMessageBox::Ok, Answer::Ok}};
            break;
        case Buttons::OkCancel:
            buttons = {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
            break;
        case Buttons::YesNo:
            buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
            break;
        case Buttons::YesNoCancel:
            buttons = {{QMessageBox::Yes, Answer::Yes},
                       {QMessageBox::No, Answer::No},
                       {QMessageBox::Cancel, Answer::Cancel}};
            break;
        case Buttons::RetryCancel:
            buttons = {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
            break;
        case Buttons::AbortRetryIgnore:
            buttons = {{QMessageBox::Abort, Answer::Abort},
                       {QMessageBox::Retry, Answer::Retry},
                       {QMessageBox::Ignore, Answer::Ignore}};
            break;
    }
    QMessageBox::StandardButtons all;
    for (const B& b : buttons) all |= b.button;
    box.setStandardButtons(all);
    int def = std::clamp(r.defaultButton, 1, static_cast<int>(buttons.size())) - 1;
    box.setDefaultButton(buttons[static_cast<size_t>(def)].button);
    box.setEscapeButton(buttons.size() == 1 ? buttons[0].button : QMessageBox::Cancel);
    // A short text makes a narrow box, whose title a window manager cuts ("寸‥力"): the box
    // is made as wide as its title needs. The box sizes itself to its layout, so the width goes
    // in as a spacer across the layout's last row.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(&box, box.windowTitle()), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    int result = box.exec();
    for (const B& b : buttons)
        if (result == b.button) return b.answer;
    return buttons.size() == 1 ? buttons[0].answer : Answer::Cancel;
}

bool QtProcessLauncher::startDetached(const std::string& program,
                                      const std::vector<std::string>& arguments,
                                      const std::string& workingFolder) {
    QStringList args;
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(program), args,
                                   QString::fromStdString(workingFolder));
}

namespace {

// Whether the desktop names an application for a local file's type. The opener starts in the
// background and never says that it found none, so the desktop's own list is asked first; a
// desktop without that list is left to the opener.
bool desktopHasApplicationFor(const QString& path) {
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty()) return true;
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess p;
    p.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return true;
    }
    return p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

bool QtDesktopService::openUrl(const std::string& urlOrPath) {
    QString s = QString::fromStdString(urlOrPath);
    if (QFileInfo::exists(s)) {
        if (!desktopHasApplicationFor(s)) return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(s));
    }
    return QDesktopServices::openUrl(QUrl(s));
}

bool QtUiHost::pointerIsHourglass() {
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

void QtUiHost::setPointerArrowHourglass() {
    QApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
}

void QtUiHost::enableMainWindow() {
    if (main_) main_->setEnabled(true);
}

}  // namespace vb
