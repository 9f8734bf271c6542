// The help window.
#include "common/ui/help_window.h"

#include <algorithm>

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vb {

HelpWindow::HelpWindow(DesktopService& desktop, QWidget* owner)
    : QWidget(owner, Qt::Window), desktop_(desktop) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("ヘルプ"));
    back_ = new QPushButton(QStringLiteral("戻る"));
    forward_ = new QPushButton(QStringLiteral("進む"));
    contents_ = new QPushButton(QStringLiteral("目次"));
    back_->setObjectName(QStringLiteral("HelpBack"));
    forward_->setObjectName(QStringLiteral("HelpForward"));
    contents_->setObjectName(QStringLiteral("HelpContents"));
    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Every link comes to follow(): the window's own pages open here, the rest on the desktop.
    browser_->setOpenLinks(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {back_, forward_, contents_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    column->addWidget(browser_, 1);
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents_, &QPushButton::clicked, this, [this] {
        if (home_.isValid()) browser_->setSource(home_);
    });
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& l) { follow(l); });
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("ヘルプ") : title);
    });
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1280, 800);
    resize(std::min(900, screen.width() * 4 / 5), screen.height() * 4 / 5);
    move(screen.center() - rect().center());
}

void HelpWindow::showPage(const std::string& page) {
    home_ = QUrl::fromLocalFile(QFileInfo(QString::fromStdString(page)).absoluteFilePath());
    browser_->setSource(home_);
    show();
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void HelpWindow::follow(const QUrl& link) {
    const QUrl target = link.isRelative() ? browser_->source().resolved(link) : link;
    if (!target.isLocalFile()) {
        desktop_.openUrl(target.toString().toStdString());
        return;
    }
    // A page of the help (and a place on it) opens here; a page that is not there, nowhere.
    if (QFileInfo(target.toLocalFile()).isFile()) browser_->setSource(target);
}

bool isHelpPage(const std::string& page) {
    const QString suffix = QFileInfo(QString::fromStdString(page)).suffix().toLower();
    return suffix == QStringLiteral("html") || suffix == QStringLiteral("htm");
}

void showHelp(const std::string& page, DesktopService& desktop, QWidget* owner) {
    if (page.empty()) return;
    if (!isHelpPage(page)) {
        desktop.openUrl(page);
        return;
    }
    auto* window =
        owner ? owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window) window = new HelpWindow(desktop, owner);
    window->showPage(page);
}

}  // namespace vb
