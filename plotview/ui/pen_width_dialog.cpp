// The pen-width dialog "ペン幅指定".
#include "plotview/ui/pen_width_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "plotview/app/settings.h"

namespace garvine {

// Builds a modal box with one radio button per line width and keeps the id of the checked one in
// current_, which choice() hands to the caller after exec() has returned.
PenWidthDialog::PenWidthDialog(int remembered, QWidget* parent)
    : QDialog(parent), current_(remembered) {
    setWindowTitle(QStringLiteral("ペン幅指定"));
    setModal(true);
    auto* box = new QGroupBox(QStringLiteral("ペン幅"), this);
    auto* boxLayout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(this);
    const std::pair<int, const char*> rows[] = {
        {kFineLine, "細線"}, {kSize1, "ｻｲｽﾞ１"}, {kSize2, "ｻｲｽﾞ２"}, {kSize3, "ｻｲｽﾞ３"}};
    for (auto [id, text] : rows) {
        auto* b = new QRadioButton(QString::fromUtf8(text), box);
        b->setObjectName(QStringLiteral("pen%1").arg(id));
        group->addButton(b, id);
        boxLayout->addWidget(b);
        buttons_[id] = b;
    }
    // An id that has no button falls back to kSize1; without this, buttons_[current_] below would
    // insert a null pointer and call setChecked on it.
    if (!buttons_.count(current_)) current_ = kSize1;
    buttons_[current_]->setChecked(true);
    buttons_[current_]->setFocus();
    // A click changes current_ at once, before OK is pressed, and Cancel does not put the old id
    // back, so choice() counts only when exec() returned Accepted.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { current_ = id; });
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    cancel->setObjectName("cancel");
    ok->setObjectName("ok");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);
}

}  // namespace garvine
