// Paths shown in boxes of fixed width.
#include "common/ui/path_text.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace vb {

namespace {

constexpr const char* kPathProperty = "path";
constexpr const char* kRefitProperty = "pathRefit";

QString fitted(const QWidget* box, const QString& path, int room) {
    return box->fontMetrics().elidedText(path, Qt::ElideMiddle, std::max(0, room));
}

void fit(QLabel* label) {
    const QString path = shownPath(label);
    int room = label->contentsRect().width() - 2 * label->margin() - label->indent();
    if (label->frameWidth() > 0)
        room -= label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    label->setText(fitted(label, path, room - 1));
}

void fit(QLineEdit* box) {
    // The room inside the frame and the line edit's own margins of two pixels each side.
    QStyleOptionFrame option;
    option.initFrom(box);
    const int frame =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QMargins m = box->textMargins();
    const int room = box->width() - 2 * frame - m.left() - m.right() - 2 * 2 - 2;
    box->setText(fitted(box, shownPath(box), room));
    box->setCursorPosition(0);
}

// Fits the path again when its box takes another width (a window laid out or widened).
class Refit : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize) {
            if (auto* l = qobject_cast<QLabel*>(watched)) fit(l);
            if (auto* b = qobject_cast<QLineEdit*>(watched)) fit(b);
        }
        return false;
    }
};

template <class Box>
void show(Box* box, const QString& path) {
    box->setProperty(kPathProperty, path);
    box->setToolTip(path);
    if (!box->property(kRefitProperty).toBool()) {
        box->installEventFilter(new Refit(box));
        box->setProperty(kRefitProperty, true);
    }
    fit(box);
}

}  // namespace

void showPath(QLabel* label, const QString& path) {
    show(label, path);
}

void showPath(QLineEdit* box, const QString& path) {
    show(box, path);
}

QString shownPath(const QWidget* box) {
    return box->property(kPathProperty).toString();
}

}  // namespace vb
