// Small pieces the project dialogs share: twips geometry, colours, centring, a folder list,
// and the guard around every event.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QTreeView>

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

// A folder list: directories only, one level shown at a time below its root.
class FolderList : public QTreeView {
    Q_OBJECT
  public:
    explicit FolderList(QWidget* parent);
    // Moves to `folder`; false when it does not exist.
    bool setPath(const QString& folder);
    // The current folder, always with a trailing "/".
    QString path() const;

  signals:
    void released();

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    QFileSystemModel* model_;
};

// A framed label cell of a list.
QLabel* cellLabel(QWidget* parent, const QRect& geometry, Qt::Alignment align);

// Runs an event handler under the error reporter.
template <class F>
void guarded(App& app, F&& f) {
    vb::guardEvent(app.reporter(), std::forward<F>(f));
}

}  // namespace brak::ui
