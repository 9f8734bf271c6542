// Shared pieces of the project dialogs.
#include "project/ui/dialog_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScreen>

#include "common/fonts.h"

namespace brak::ui {

void setBackground(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void centreOnScreen(QWidget* w, int raiseTwips) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect g = screen->availableGeometry();
    w->move(g.left() + (g.width() - w->width()) / 2,
            g.top() + (g.height() - w->height()) / 2 - raiseTwips / 15);
}

QFont boldFont(double points) {
    QFont f(vb::fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

FolderList::FolderList(QWidget* parent) : QTreeView(parent), model_(new QFileSystemModel(this)) {
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QDir::rootPath());
    setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c) hideColumn(c);
    header()->hide();
}

bool FolderList::setPath(const QString& folder) {
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return false;
    QModelIndex idx = model_->index(dir.absolutePath());
    setCurrentIndex(idx);
    scrollTo(idx);
    expand(idx);
    return true;
}

QString FolderList::path() const {
    QString p = model_->filePath(currentIndex());
    if (p.isEmpty()) p = QDir::currentPath();
    if (!p.endsWith('/')) p += '/';
    return p;
}

void FolderList::mouseReleaseEvent(QMouseEvent* e) {
    QTreeView::mouseReleaseEvent(e);
    emit released();
}

QLabel* cellLabel(QWidget* parent, const QRect& geometry, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    l->setGeometry(geometry);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setAutoFillBackground(true);
    return l;
}

}  // namespace brak::ui
