// The roof tool window and the roof-line kind dialog.
#include "plan/ui/yane_window.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/steps.h"
#include "common/ui/number_keys.h"
#include "common/ui/qt_text.h"
#include "common/ui/twips.h"
#include "core/click_dispatch.h"
#include "plan/ui/palette_controls.h"
#include "render/views.h"

namespace brak {

namespace {

using vb::q;

void paint(QWidget* w, QColor c) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}

// A caption at (x, y) twips, as wide as its text needs.
QLabel* caption(QWidget* parent, const char* text, int x, int y) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->move(x / 15, y / 15);
    l->adjustSize();
    return l;
}

const QColor kEaveTools(206, 255, 206), kRoofInput(206, 206, 255), kWindow(222, 222, 222);

}  // namespace

FormYane::FormYane(App& app, QWidget* parent) : PaletteWindow(app, parent) {
    setObjectName("FormYane");
    setWindowTitle(QStringLiteral("屋根伏図入力"));
    setMinimumHeight(6780 / 15);
    paint(this, kWindow);

    auto* shape1 = new QFrame(this);
    shape1->setGeometry(vb::twipsRect(0, 0, 1575, 1470));
    paint(shape1, kEaveTools);
    auto* shape2 = new QFrame(this);
    shape2->setGeometry(vb::twipsRect(0, 1440, 1575, 2775));
    paint(shape2, kRoofInput);

    static constexpr int kOptionRects[7][4] = {
        {8, 372, 1550, 375},  {8, 720, 1550, 375},  {8, 1080, 1550, 375}, {8, 1500, 1550, 300},
        {0, 4320, 1575, 255}, {0, 6480, 1575, 255}, {8, 3480, 1550, 300}};
    for (int k = 0; k < 7; ++k) {
        auto* b = new QRadioButton(QString::fromUtf8(yaneOptionCaptions()[size_t(k)]), this);
        const int* r = kOptionRects[k];
        b->setGeometry(vb::twipsRect(r[0], r[1], r[2], r[3]));
        b->setObjectName(QString("Option1(%1)").arg(k));
        paint(b, k <= 2 ? kEaveTools : (k == 3 || k == 6) ? kRoofInput : kWindow);
        connect(b, &QRadioButton::clicked, this,
                [this, k] { guarded([&] { yaneOptionClick(app_, state_, k); }); });
        options_[size_t(k)] = b;
    }

    auto combo = [&](const char* name, const std::vector<std::string>& entries, QRect r) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        for (const std::string& e : entries) c->addItem(q(e));
        c->setGeometry(r);
        return c;
    };
    combo2_ = combo("Combo2", yaneBaseEntries(), vb::twipsRect(360, 1800, 1095, 300));
    connect(combo2_, &QComboBox::activated, this,
            [this](int i) { guarded([&] { yaneBaseChosen(app_, state_, i); }); });
    caption(this, "瓦線", 120, 2220);
    combo1_ = combo("Combo1", yaneTileEntries(), vb::twipsRect(600, 2160, 855, 300));
    connect(combo1_, &QComboBox::activated, this,
            [this](int i) { guarded([&] { state_.palette.tileDirection = i; }); });
    combo3_ = combo("Combo3", yaneBulkEntries(), vb::twipsRect(240, 3840, 1215, 300));
    connect(combo3_, &QComboBox::activated, this,
            [this](int i) { guarded([&] { state_.palette.bulkKind = i; }); });

    // The number boxes: Text1(1) eave projection, (2) pitch, (0) and (3) heights in one place.
    static constexpr int kBoxRects[4][4] = {
        {600, 2880, 615, 270}, {600, 80, 520, 270}, {600, 2520, 615, 270}, {600, 2880, 615, 270}};
    static constexpr int kMaxLength[4] = {6, 4, 4, 6};
    for (int i = 0; i < 4; ++i) {
        auto* t = new QLineEdit(this);
        const int* r = kBoxRects[i];
        t->setGeometry(vb::twipsRect(r[0], r[1], r[2], r[3]));
        t->setAlignment(Qt::AlignRight);
        t->setMaxLength(kMaxLength[i]);
        t->setObjectName(QString("Text1(%1)").arg(i));
        t->installEventFilter(this);
        connect(t, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            state_.palette.text[size_t(i)] = text.toStdString();
        });
        texts_[size_t(i)] = t;
    }
    caption(this, "軒出", 120, 120);
    caption(this, "mm", 1200, 160);
    pitchRow_ = {caption(this, "勾配", 120, 2560), texts_[2], caption(this, "寸", 1200, 2625)};
    heightCaption_ = caption(this, "桁高", 120, 2920);
    caption(this, "mm", 1200, 2940);
    auto* label4 = new QLabel(QStringLiteral("基礎天からの高さ"), this);
    QFont small = label4->font();
    small.setPointSizeF(8.25);
    label4->setFont(small);
    label4->setAlignment(Qt::AlignCenter);
    label4->setGeometry(vb::twipsRect(120, 3240, 1335, 220));
    label4->resize(std::max(label4->width(), label4->sizeHint().width()), label4->height());

    command1_ = new QPushButton(QStringLiteral("種類変更"), this);
    command1_->setObjectName("Command1");
    command1_->setGeometry(vb::twipsRect(480, 4560, 975, 300));
    connect(command1_, &QPushButton::clicked, this, [this] { openKindDialog(); });

    static const char* const kNames[6] = {"名称", "Ｈ１", "Ｈ２", "勾配", "軒高", "軒出"};
    static const char* const kUnits[5] = {"mm", "mm", "寸", "mm", "mm"};
    for (int i = 0; i < 6; ++i) {
        const int y = 4920 + 240 * i;
        caption(this, kNames[i], 120, y);
        auto* v = new QLabel(this);
        v->setObjectName(QString("Label3(%1)").arg(i));
        v->setGeometry(vb::twipsRect(600, y, i == 0 ? 855 : 615, 225));
        v->setFrameStyle(QFrame::Box | QFrame::Plain);
        v->setAlignment((i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        paint(v, Qt::white);
        values_[size_t(i)] = v;
        if (i > 0) caption(this, kUnits[i - 1], 1200, y);
    }

    // Every caption whole in the font in use: controls grow to their text, the window and its
    // background bands to the widest of them.
    int width = 1590 / 15;
    for (QWidget* c : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QComboBox*>(c) || qobject_cast<QRadioButton*>(c) ||
            qobject_cast<QPushButton*>(c))
            c->resize(std::max(c->width(), c->sizeHint().width()), c->height());
        width = std::max(width, c->geometry().right() + 3);
    }
    setFixedWidth(width);
    for (QWidget* band : {static_cast<QWidget*>(shape1), static_cast<QWidget*>(shape2)})
        band->resize(width, band->height());
    for (int k : {4, 5}) options_[size_t(k)]->resize(width, options_[size_t(k)]->height());

    vb::guardEvent(app_.reporter(), [&] {
        yaneFormLoad(app_, state_);
        ClickDispatcher& d = dispatcher(app_);
        d.setClickHandler(kModeRoof, [this](App& a) {
            YaneInput(a, state_.palette);
            refresh();
        });
        d.setPromptWriter(kModeRoof, [](App& a) { YaneMsg(a); });
        d.setRedraw(kModeRoof, [](App& a) { PlanRedraw(a); });
    });
    refresh();
}

FormYane::~FormYane() {
    ClickDispatcher& d = dispatcher(app_);
    d.setClickHandler(kModeRoof, nullptr);
    d.setPromptWriter(kModeRoof, nullptr);
    d.setRedraw(kModeRoof, nullptr);
    vb::guardEvent(app_.reporter(), [&] { yaneFormUnload(app_); });
}

void FormYane::selectOption(int k) {
    guarded([&] { yaneOptionClick(app_, state_, k); });
}

void FormYane::refresh() {
    refreshing_ = true;
    const YanePalette& p = state_.palette;
    showSelectedOption(options_, state_.option);
    combo1_->setCurrentIndex(p.tileDirection);
    combo2_->setCurrentIndex(p.roofBase);
    combo3_->setCurrentIndex(p.bulkKind);
    for (int i = 0; i < 4; ++i)
        if (texts_[size_t(i)]->text().toStdString() != p.text[size_t(i)])
            texts_[size_t(i)]->setText(q(p.text[size_t(i)]));
    texts_[0]->setVisible(!state_.ridgeBoxShown);
    texts_[3]->setVisible(state_.ridgeBoxShown);
    for (QWidget* w : pitchRow_) w->setVisible(state_.pitchShown);
    heightCaption_->setText(q(state_.heightCaption));
    for (int i = 0; i < 6; ++i) values_[size_t(i)]->setText(q(p.value[size_t(i)]));
    command1_->setEnabled(p.kindChangeEnabled);
    refreshing_ = false;
    if (app_.onMainStateChanged) app_.onMainStateChanged();
}

void FormYane::openKindDialog() {
    vb::guardEvent(app_.reporter(), [&] {
        FormYch dialog(app_, state_.palette, this);
        dialog.exec();
    });
    refresh();
}

bool FormYane::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 4; ++i) {
        if (watched != texts_[size_t(i)]) continue;
        if (event->type() == QEvent::FocusIn) {
            guarded([&] { yaneTextFocus(app_, i); });
        } else if (event->type() == QEvent::FocusOut) {
            bool back = false;
            guarded([&] { back = yaneTextLeft(app_, state_, i); });
            if (back) texts_[size_t(i)]->setFocus();
        } else if (event->type() == QEvent::KeyPress) {
            auto accepted = [i](int key) { return yaneTextKeyAccepted(i, key); };
            if (vb::numberKeyRefused(static_cast<QKeyEvent*>(event), accepted)) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

FormYch::FormYch(App& app, YanePalette& palette, QWidget* parent)
    : QDialog(parent), app_(app), palette_(palette) {
    setObjectName("FormYch");
    setWindowTitle(QStringLiteral("屋根線変更"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(3030 / 15, 2970 / 15);
    const YaneKindChoice choice = yaneKindChoice(app.s.DlgCode);
    caption(this, "現在の種類", 240, 180);
    auto* current = new QLabel(q(choice.current), this);
    current->setObjectName("Label2");
    current->setGeometry(vb::twipsRect(1440, 120, 1335, 300));
    current->setFrameStyle(QFrame::Box | QFrame::Plain);
    current->setAlignment(Qt::AlignCenter);
    auto* frame = new QGroupBox(QStringLiteral("変更する種類"), this);
    frame->setObjectName("Frame1");
    frame->setGeometry(vb::twipsRect(120, 540, 2775, 1560));
    for (int k = 0; k < 7; ++k) {
        auto* b = new QRadioButton(QString::fromUtf8(yaneKindOptionCaptions()[size_t(k)]), frame);
        b->setObjectName(QString("Option1(%1)").arg(k));
        // Level kinds on the left, sloping kinds on the right.
        const int column = k <= 2 ? 0 : 1, row = k <= 2 ? k : k - 3;
        b->setGeometry(vb::twipsRect(180 + 1320 * column, 300 + 300 * row, 1215, 270));
        b->setEnabled(choice.enabled[size_t(k)]);
        b->setChecked(k == choice.selected);
        options_[size_t(k)] = b;
    }
    command1_ = new QPushButton(QStringLiteral("変  更"), this);
    command1_->setObjectName("Command1");
    command1_->setGeometry(vb::twipsRect(240, 2280, 1215, 375));
    command2_ = new QPushButton(QStringLiteral("中  止"), this);
    command2_->setObjectName("Command2");
    command2_->setGeometry(vb::twipsRect(1575, 2280, 1215, 375));
    connect(command1_, &QPushButton::clicked, this, [this] {
        // The options are tested in the order of their kinds.
        static constexpr int kOrder[7] = {0, 3, 1, 4, 5, 2, 6};
        vb::guardEvent(app_.reporter(), [&] {
            for (int k : kOrder)
                if (options_[size_t(k)]->isChecked()) {
                    yaneKindChange(app_, palette_, k);
                    break;
                }
        });
        accept();
    });
    connect(command2_, &QPushButton::clicked, this, [this] { QDialog::reject(); });
}

}  // namespace brak
