// The command error box ERROROUT.
#include "plotview/ui/command_error_box.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace garvine {

namespace {

// Dialog units of a font: a quarter of its average letter width across, an eighth of its
// height down.
struct DialogUnits {
    double x, y;
    explicit DialogUnits(const QFont& f) {
        QFontMetrics fm(f);
        const QString letters =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        x = (fm.horizontalAdvance(letters) / 52.0 + 0.5) / 4.0;
        y = fm.height() / 8.0;
    }
    int px(double dlu) const { return static_cast<int>(dlu * x + 0.5); }
    int py(double dlu) const { return static_cast<int>(dlu * y + 0.5); }
};

}  // namespace

CommandErrorBox::CommandErrorBox(const QString& text, QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("HP-GL ｺﾏﾝﾄﾞ ｴﾗｰ"));
    setObjectName(QStringLiteral("ERROROUT"));
    const DialogUnits u(font());
    // 216 x 40 units; a text wider than its 212 units widens the box, the buttons stay together
    // in its middle.
    const int textWidth = fontMetrics().horizontalAdvance(text) + 8;
    const int width = std::max(u.px(216), u.px(4) + textWidth);
    const int shift = (width - u.px(216)) / 2;
    setFixedSize(width, u.py(40));
    text_ = new QLabel(text, this);
    text_->setAlignment(Qt::AlignCenter);
    text_->setGeometry(u.px(4), u.py(6), width - u.px(4), u.py(12));
    abort_ = new QPushButton(QStringLiteral("中止"), this);
    abort_->setObjectName(QStringLiteral("abort"));
    abort_->setGeometry(shift + u.px(20), u.py(20), u.px(84), u.py(14));
    continue_ = new QPushButton(QStringLiteral("続ける"), this);
    continue_->setObjectName(QStringLiteral("continue"));
    continue_->setGeometry(shift + u.px(112), u.py(20), u.px(84), u.py(14));
    abort_->setDefault(true);
    abort_->setFocus();
    connect(abort_, &QPushButton::clicked, this, [this] { done(2); });
    connect(continue_, &QPushButton::clicked, this, [this] { done(1); });
}

bool CommandErrorBox::askAbort(const QString& text, QWidget* owner) {
    CommandErrorBox box(text, owner);
    // Escape and the close box answer as "中止" does (reject gives 0, taken as stop).
    return box.exec() != 1;
}

}  // namespace garvine
