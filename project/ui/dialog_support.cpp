// Shared pieces of the project dialogs.
#include "project/ui/dialog_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include "common/fonts.h"
#include "common/ui/text_room.h"

namespace brak::ui {

// Gives the project dialogs their colours, position, bold font, framed cells and folder list. The
// list is rebuilt whole each time a folder is opened: the chain of parents from the root, then the
// subfolders, with the full path stored in each row. It then scrolls to the open folder, and does
// so again when shown or resized, since the right scroll position depends on the size of the view.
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
    // Uses the widget's present size, so it must have its final size before the call. At 15 twips
    // a pixel, a raise of 300 moves it up by 20 pixels.
    w->move(g.left() + (g.width() - w->width()) / 2,
            g.top() + (g.height() - w->height()) / 2 - raiseTwips / 15);
}

QFont boldFont(double points) {
    QFont f(vb::fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

namespace {

constexpr int kPathRole = Qt::UserRole;

}  // namespace

FolderList::FolderList(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    // Stops the user from folding the parents away; setExpanded in setPath still works.
    setItemsExpandable(false);
    setIndentation(fontMetrics().horizontalAdvance(QLatin1Char('x')) + 4);
    setTextElideMode(Qt::ElideNone);
    // A stretched column would end at the view's edge; sized to its contents it can grow wider,
    // which brings the sideways scroll bar.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { setPath(item->data(0, kPathRole).toString()); });
}

// A missing folder is refused before anything is cleared, so the list keeps showing the former
// one.
bool FolderList::setPath(const QString& folder) {
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return false;
    const QString target = QDir::cleanPath(dir.absolutePath());
    // This deletes the item open_ points to; open_ must not be read until it is set again below.
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    QTreeWidgetItem* item = new QTreeWidgetItem(this, {QStringLiteral("/")});
    item->setData(0, kPathRole, QStringLiteral("/"));
    item->setIcon(0, openIcon);
    QString at;
    // "/home/u" gives the rows "/", "home" and "u" with the paths "/", "/home" and "/home/u". For
    // the root there are no parts, and the first row is the open one.
    for (const QString& part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at += QLatin1Char('/') + part;
        item->setExpanded(true);
        item = new QTreeWidgetItem(item, {part});
        item->setData(0, kPathRole, at);
        item->setIcon(0, openIcon);
    }
    open_ = item;
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (const QFileInfo& sub :
         QDir(target).entryInfoList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name)) {
        auto* child = new QTreeWidgetItem(open_, {sub.fileName()});
        child->setData(0, kPathRole, sub.absoluteFilePath());
        child->setIcon(0, closedIcon);
    }
    open_->setExpanded(true);
    setCurrentItem(open_);
    reveal();
    return true;
}

void FolderList::reveal() {
    if (!open_) return;
    // The column takes the width of its widest name before the scroll bars are set.
    header()->resizeSections(QHeaderView::ResizeToContents);
    updateGeometries();
    scrollToItem(open_, QAbstractItemView::PositionAtCenter);
    // Deep folders stand far to the right, and centring the row centres the whole column, as
    // wide as the longest name above: bring the open folder's icon and name into view, as wide
    // as the list draws them (margins, icon and text), their end if it fits, never past their
    // start.
    const QRect r = visualItemRect(open_);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = indexFromItem(open_);
    const int nameEnd = r.left() + itemDelegateForIndex(index)->sizeHint(option, index).width();
    // The rectangle is relative to the view, so shift is added to the present scroll value. With
    // the row starting at 100, ending at 400 and a view of 250, shift is 150, then cut to 100 to
    // keep the start visible. A start left of the view gives a negative shift, scrolling back.
    int shift = std::max(0, nameEnd - viewport()->width());
    if (r.left() - shift < 0) shift = r.left();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + shift);
}

void FolderList::showEvent(QShowEvent* e) {
    QTreeWidget::showEvent(e);
    reveal();
}

void FolderList::resizeEvent(QResizeEvent* e) {
    QTreeWidget::resizeEvent(e);
    reveal();
}

QString FolderList::path() const {
    // Without any row the program's current directory is given, so the result is never empty.
    QTreeWidgetItem* item = currentItem() ? currentItem() : open_;
    QString p = item ? item->data(0, kPathRole).toString() : QDir::currentPath();
    if (!p.endsWith('/')) p += '/';
    return p;
}

void FolderList::mouseReleaseEvent(QMouseEvent* e) {
    // The list handles the click first, so a receiver of released() that calls path() gets the
    // clicked row.
    QTreeWidget::mouseReleaseEvent(e);
    emit released();
}

void reserveFolderRoom(QLineEdit* box, const std::string& folder) {
    vb::reserveText(
        box, {box->fontMetrics().elidedText(QString::fromStdString(folder), Qt::ElideLeft, 420)});
    box->setToolTip(QString::fromStdString(folder));
    QObject::connect(box, &QLineEdit::textChanged, box, &QLineEdit::setToolTip);
}

QLabel* cellLabel(QWidget* parent, const QRect& geometry, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    l->setGeometry(geometry);
    l->setFrameShape(QFrame::Box);
    // Callers need to give only the horizontal alignment.
    l->setAlignment(align | Qt::AlignVCenter);
    l->setAutoFillBackground(true);
    return l;
}

}  // namespace brak::ui
