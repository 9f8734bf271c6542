// The room tool window.
#include "plan/ui/heya_window.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include "common/steps.h"
#include "common/ui/number_keys.h"
#include "common/ui/twips.h"
#include "core/click_dispatch.h"
#include "plan/ui/palette_look.h"

namespace brak {

namespace {

// The picture beside a stair kind's button: the stair's square with its treads or winder lines,
// the entrance at the bottom.
class StairPicture : public QWidget {
  public:
    StairPicture(int kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRectF sq(2, 2, width() - 4, height() - 4);
        p.fillRect(sq, kPaletteGreen);
        p.setPen(Qt::black);
        p.drawRect(sq);
        const double l = sq.left(), t = sq.top(), r = sq.right(), b = sq.bottom();
        const double w = sq.width(), h = sq.height();
        p.setPen(QPen(Qt::red, 1));
        switch (kind_) {
            case 0:  // a straight flight
                for (int i = 1; i < 5; ++i)
                    p.drawLine(QPointF(l, b - i * h / 5), QPointF(r, b - i * h / 5));
                break;
            case 1:  // three winders fanning from the lower right
            case 2:  // ... from the lower left
            {
                const bool right = kind_ == 1;
                const QPointF v(right ? r : l, b);
                p.drawLine(v, QPointF(right ? l : r, b - h * 0.577));
                p.drawLine(v, QPointF(right ? r - w * 0.577 : l + w * 0.577, t));
                break;
            }
            case 3:  // two winders
            case 4:
                p.drawLine(QPointF(kind_ == 3 ? r : l, b), QPointF(kind_ == 3 ? l : r, t));
                break;
            default:  // one tread
                p.drawRect(QRectF(l + w * 0.2, t + h * 0.3, w * 0.6, h * 0.4));
                break;
        }
    }

  private:
    int kind_;
};

}  // namespace

FormHeya::FormHeya(App& app, QWidget* parent) : PaletteWindow(app, parent) {
    setObjectName("FormHeya");
    setWindowTitle(QStringLiteral("部屋割付設定"));
    // As wide as the tool column and as high as the work area, its controls at the top.
    setFixedWidth(1590 / 15);
    setMinimumHeight(4440 / 15);
    setBackgroundRole(QPalette::Window);
    setPaletteBackground(this, kPaletteGrey);

    auto* frame1 = new QGroupBox(QStringLiteral("入力"), this);
    frame1->setGeometry(vb::twipsRect(0, 0, 810, 735));
    auto* frame2 = new QGroupBox(QStringLiteral("室文字"), this);
    frame2->setGeometry(vb::twipsRect(795, 0, 795, 735));
    for (QGroupBox* f : {frame1, frame2}) setPaletteBackground(f, kPaletteGreen);
    const char* styles[2] = {"対角", "三角"};
    const char* texts[2] = {"あり", "なし"};
    for (int k = 0; k < 2; ++k) {
        auto* s = new QRadioButton(QString::fromUtf8(styles[k]), frame1);
        s->setGeometry(vb::twipsRect(60, 210 + 270 * k, 735, 225));
        s->setObjectName(QString("Option2(%1)").arg(k));
        connect(s, &QRadioButton::clicked, this,
                [this, k] { guarded([&] { heyaInputStyleChosen(app_, state_, k == 1); }); });
        option2_[static_cast<size_t>(k)] = s;
        auto* t = new QRadioButton(QString::fromUtf8(texts[k]), frame2);
        t->setGeometry(vb::twipsRect(60, 210 + 270 * k, 735, 225));
        t->setObjectName(QString("Option3(%1)").arg(k));
        connect(t, &QRadioButton::clicked, this,
                [this, k] { guarded([&] { state_.palette.roomText = k == 0; }); });
        option3_[static_cast<size_t>(k)] = t;
    }

    static constexpr int kOptionTops[4] = {720, 1320, 3600, 3840};
    for (int k = 0; k < 4; ++k) {
        auto* b =
            new QRadioButton(QString::fromUtf8(heyaOptionCaptions()[static_cast<size_t>(k)]), this);
        b->setGeometry(vb::twipsRect(0, kOptionTops[k], 1590, 255));
        b->setObjectName(QString("Option1(%1)").arg(k));
        connect(b, &QRadioButton::clicked, this,
                [this, k] { guarded([&] { heyaOptionClick(app_, state_, k); }); });
        option1_[static_cast<size_t>(k)] = b;
    }

    combo1_ = new QComboBox(this);
    combo1_->setObjectName("Combo1");
    for (const char* e : roomListEntries()) combo1_->addItem(QString::fromUtf8(e));
    combo1_->setGeometry(vb::twipsRect(480, 960, 1080, 330));
    connect(combo1_, &QComboBox::activated, this,
            [this](int index) { guarded([&] { heyaRoomChosen(app_, state_, index); }); });

    combo2_ = new QComboBox(this);
    combo2_->setObjectName("Combo2");
    combo2_->addItem(QStringLiteral("上り"));
    combo2_->addItem(QStringLiteral("下り"));
    combo2_->setGeometry(vb::twipsRect(15, 1560, 735, 330));
    connect(combo2_, &QComboBox::activated, this,
            [this](int index) { guarded([&] { state_.palette.downward = index == 1; }); });
    text1_ = new QLineEdit(this);
    text1_->setObjectName("Text1");
    text1_->setGeometry(vb::twipsRect(765, 1575, 435, 300));
    text1_->setAlignment(Qt::AlignRight);
    text1_->setMaxLength(3);
    text1_->installEventFilter(this);
    connect(text1_, &QLineEdit::textEdited, this,
            [this](const QString& t) { state_.palette.firstStep = t.toStdString(); });
    auto* label1 = new QLabel(QStringLiteral("段目"), this);
    label1->setGeometry(vb::twipsRect(1215, 1590, 375, 270));

    auto* frame3 = new QGroupBox(QStringLiteral("階段種類"), this);
    frame3->setGeometry(vb::twipsRect(0, 1920, 1590, 1620));
    setPaletteBackground(frame3, kPaletteBlue);
    static constexpr int kLefts[2] = {105, 840}, kTops[3] = {315, 735, 1155};
    for (int k = 0; k < 6; ++k) {
        const int left = kLefts[k / 3], top = kTops[k % 3];
        auto* b = new QRadioButton(frame3);
        b->setGeometry(vb::twipsRect(left, top + 105, 210, 225));
        b->setObjectName(QString("Option4(%1)").arg(k));
        connect(b, &QRadioButton::clicked, this,
                [this, k] { guarded([&] { heyaStairKindClick(app_, state_, k); }); });
        option4_[static_cast<size_t>(k)] = b;
        auto* picture = new StairPicture(k, frame3);
        picture->setGeometry(vb::twipsRect(left + 210, top, 435, 435));
    }

    auto* label3 = new QLabel(QStringLiteral("室番"), this);
    label3->setGeometry(vb::twipsRect(60, 4140, 420, 255));
    combo3_ = new QComboBox(this);
    combo3_->setObjectName("Combo3");
    for (const std::string& e : roomNumberEntries()) combo3_->addItem(QString::fromStdString(e));
    combo3_->setGeometry(vb::twipsRect(480, 4080, 900, 330));
    connect(combo3_, &QComboBox::activated, this,
            [this](int index) { guarded([&] { state_.palette.roomNumberIndex = index; }); });

    vb::guardEvent(app_.reporter(), [&] {
        heyaFormLoad(app_, state_);
        ClickDispatcher& d = dispatcher(app_);
        d.setClickHandler(kModeRooms, [this](App& a) { HeyaInput(a, state_.palette); });
        d.setPromptWriter(kModeRooms, [](App& a) { HeyaMsg(a); });
    });
    refresh();
}

FormHeya::~FormHeya() {
    ClickDispatcher& d = dispatcher(app_);
    d.setClickHandler(kModeRooms, nullptr);
    d.setPromptWriter(kModeRooms, nullptr);
    vb::guardEvent(app_.reporter(), [&] { heyaFormUnload(app_); });
}

void FormHeya::refresh() {
    refreshing_ = true;
    auto check = [](QRadioButton* b, bool on) {
        b->setAutoExclusive(false);
        b->setChecked(on);
        b->setAutoExclusive(true);
    };
    for (int k = 0; k < 4; ++k) check(option1_[static_cast<size_t>(k)], k == state_.option);
    for (int k = 0; k < 2; ++k) {
        check(option2_[static_cast<size_t>(k)], state_.palette.triangle == (k == 1));
        check(option3_[static_cast<size_t>(k)], state_.palette.roomText == (k == 0));
    }
    for (int k = 0; k < 6; ++k) check(option4_[static_cast<size_t>(k)], k == state_.stairKind);
    combo1_->setCurrentIndex(state_.palette.roomListIndex);
    combo2_->setCurrentIndex(state_.palette.downward ? 1 : 0);
    combo3_->setCurrentIndex(state_.palette.roomNumberIndex);
    if (text1_->text().toStdString() != state_.palette.firstStep)
        text1_->setText(QString::fromStdString(state_.palette.firstStep));
    refreshing_ = false;
    if (app_.onMainStateChanged) app_.onMainStateChanged();
}

bool FormHeya::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text1_ && event->type() == QEvent::KeyPress) {
        if (vb::numberKeyRefused(static_cast<QKeyEvent*>(event), heyaStepKeyAccepted)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace brak
