// Small pieces the project dialogs share: twips geometry, colours, centring, a folder list,
// and the guard around every event.
#pragma once

#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <string>

#include "common/steps.h"
#include "core/app.h"

namespace brak::ui {

// Twips to pixels (15 twips a pixel).
inline QRect tw(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}
inline QSize twSize(int width, int height) {
    return QSize(width / 15, height / 15);
}

void setBackground(QWidget* w, const QColor& c);
// Centres the dialog on the screen, `raise` twips above the middle.
void centreOnScreen(QWidget* w, int raiseTwips = 0);
QFont boldFont(double points);

// A folder list: the open folder under its parents from the root, each a level further in,
// then the folders inside it. A double click opens a folder; names are never cut short (the
// list scrolls sideways) and the open folder is brought into view.
class FolderList : public QTreeWidget {
    Q_OBJECT
  public:
    explicit FolderList(QWidget* parent);
    // Opens `folder`; false when it does not exist.
    bool setPath(const QString& folder);
    // The chosen folder (the open one unless another row is selected), with a trailing "/".
    QString path() const;
    // The row of the open folder.
    QTreeWidgetItem* openItem() const { return open_; }

  signals:
    void released();

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void reveal();
    QTreeWidgetItem* open_ = nullptr;
};

// Room in a folder box the user may type into for the data folder whole, up to 420 pixels of
// it (a dialog with a folder list then stays within a 1280 × 800 screen); a deeper folder
// scrolls to show its end, and the whole path is the box's tip.
void reserveFolderRoom(QLineEdit* box, const std::string& folder);

// A framed label cell of a list.
QLabel* cellLabel(QWidget* parent, const QRect& geometry, Qt::Alignment align);

// Runs an event handler under the error reporter.
template <class F>
void guarded(App& app, F&& f) {
    vb::guardEvent(app.reporter(), std::forward<F>(f));
}

}  // namespace brak::ui
