// The fittings tool window.
#include "plan/ui/tategu_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "common/steps.h"
#include "common/ui/number_keys.h"
#include "common/ui/twips.h"
#include "core/click_dispatch.h"
#include "plan/fitting_setting.h"
#include "plan/ui/palette_look.h"

namespace brak {

namespace {

constexpr int kWidth = 1590;

// The diagram between the two height frames: a window over the floor line, the fitting height
// measured on its left and the 内法 height from its head down to the floor on its right.
class HeightDiagram : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        auto t = [](double v) { return v / 15.0; };
        const double top = 540;  // the diagram starts below the first frame
        auto y = [&](double v) { return t(v - top); };
        p.fillRect(QRectF(t(240), y(600), t(1110), t(1060)), QColor(255, 255, 192));
        p.fillRect(QRectF(t(480), y(720), t(600), t(600)), QColor(192, 64, 0));
        p.fillRect(QRectF(t(540), y(780), t(225), t(480)), QColor(210, 235, 255));
        p.fillRect(QRectF(t(795), y(780), t(225), t(480)), QColor(210, 235, 255));
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(t(360), y(1700)), QPointF(t(1200), y(1700)));
        p.setPen(QPen(QColor(255, 17, 166), 1));
        auto arrow = [&](double x, double yy, bool up) {
            const double d = up ? 4 : -4;
            p.drawLine(QPointF(t(x), y(yy)), QPointF(t(x) - 3, y(yy) + d));
            p.drawLine(QPointF(t(x), y(yy)), QPointF(t(x) + 3, y(yy) + d));
        };
        // The fitting height on the left, its leader up to the first frame.
        p.drawLine(QPointF(t(360), y(720)), QPointF(t(360), y(1320)));
        p.drawLine(QPointF(t(300), y(720)), QPointF(t(480), y(720)));
        p.drawLine(QPointF(t(300), y(1320)), QPointF(t(480), y(1320)));
        arrow(360, 720, true);
        arrow(360, 1320, false);
        p.drawLine(QPointF(t(360), y(720)), QPointF(t(360), y(540)));
        // The 内法 height on the right, its leader down to the second frame.
        p.drawLine(QPointF(t(1200), y(720)), QPointF(t(1200), y(1700)));
        p.drawLine(QPointF(t(1080), y(720)), QPointF(t(1260), y(720)));
        arrow(1200, 720, true);
        arrow(1200, 1700, false);
        p.drawLine(QPointF(t(1260), y(1700)), QPointF(t(1260), y(1800)));
    }
};

QLineEdit* heightBox(QWidget* parent, const char* name, int left, int width) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(vb::twipsRect(left, 210, width, 285));
    box->setAlignment(Qt::AlignRight);
    box->setMaxLength(4);
    return box;
}

}  // namespace

FormTategu::FormTategu(App& app, QWidget* parent) : PaletteWindow(app, parent) {
    setObjectName("FormTategu");
    setWindowTitle(QStringLiteral("建具設定"));
    // As wide as the tool column and as high as the work area, its controls at the top.
    setFixedWidth(kWidth / 15);
    setMinimumHeight(6750 / 15);
    setBackgroundRole(QPalette::Window);
    setPaletteBackground(this, kPaletteGrey);

    const char* frames[2] = {"建具寸法", "内法寸法（高さ）"};
    for (int k = 0; k < 2; ++k) {
        auto* frame = new QGroupBox(QString::fromUtf8(frames[k]), this);
        frame->setGeometry(vb::twipsRect(0, k == 0 ? 0 : 1800, kWidth, 540));
        setPaletteBackground(frame, kPaletteGreen);
        text1_[static_cast<size_t>(k)] =
            heightBox(frame, k == 0 ? "Text1(0)" : "Text1(1)", 30, 480);
        auto* shaku = new QLabel(QStringLiteral("尺"), frame);
        shaku->setGeometry(vb::twipsRect(510, 240, 180, 255));
        text2_[static_cast<size_t>(k)] =
            heightBox(frame, k == 0 ? "Text2(0)" : "Text2(1)", 690, 540);
        auto* mm = new QLabel(QStringLiteral("mm"), frame);
        mm->setGeometry(vb::twipsRect(1230, 240, 360, 255));
        for (QLineEdit* box : {text1_[static_cast<size_t>(k)], text2_[static_cast<size_t>(k)]})
            box->installEventFilter(this);
        connect(text1_[static_cast<size_t>(k)], &QLineEdit::textEdited, this,
                [this, k](const QString& t) {
                    state_.shaku[static_cast<size_t>(k)] = t.toStdString();
                });
        connect(
            text2_[static_cast<size_t>(k)], &QLineEdit::textEdited, this,
            [this, k](const QString& t) { state_.mm[static_cast<size_t>(k)] = t.toStdString(); });
    }
    auto* diagram = new HeightDiagram(this);
    diagram->setGeometry(vb::twipsRect(0, 540, kWidth, 1260));

    static constexpr int kOptionTops[4] = {2400, 4680, 5250, 5880};
    for (int k = 0; k < 4; ++k) {
        auto* b = new QRadioButton(
            QString::fromUtf8(tateguOptionCaptions()[static_cast<size_t>(k)]), this);
        b->setGeometry(vb::twipsRect(0, kOptionTops[k], kWidth, 255));
        b->setObjectName(QString("Option1(%1)").arg(k));
        connect(b, &QRadioButton::clicked, this,
                [this, k] { guarded([&] { tateguOptionClick(app_, state_, k); }); });
        options_[static_cast<size_t>(k)] = b;
    }
    auto* frame3 = new QGroupBox(QStringLiteral("付属品"), this);
    frame3->setGeometry(vb::twipsRect(60, 2700, kWidth - 90, 1860));
    setPaletteBackground(frame3, kPaletteBlue);
    for (int k = 0; k < 7; ++k) {
        auto* c =
            new QCheckBox(QString::fromUtf8(accessoryCaptions()[static_cast<size_t>(k)]), frame3);
        c->setGeometry(vb::twipsRect(105, 240 + 225 * k, 1380, 225));
        c->setObjectName(QString("Check1(%1)").arg(k));
        c->installEventFilter(this);
        connect(c, &QCheckBox::toggled, this, [this, k](bool on) {
            if (!refreshing_) state_.ticked[static_cast<size_t>(k)] = on;
        });
        checks_[static_cast<size_t>(k)] = c;
    }
    for (int k = 0; k < 2; ++k) {
        auto* l = new QLabel(this);
        l->setObjectName(QString("Label5(%1)").arg(k));
        l->setGeometry(vb::twipsRect(180, k == 0 ? 4935 : 5520, kWidth - 300, 285));
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, Qt::white);
        l->setPalette(pal);
        l->installEventFilter(this);
        label5_[static_cast<size_t>(k)] = l;
    }
    command1_ = new QPushButton(QStringLiteral("設定リスト"), this);
    command1_->setObjectName("Command1");
    command1_->setGeometry(vb::twipsRect(120, 6240, kWidth - 240, 375));
    connect(command1_, &QPushButton::clicked, this,
            [this] { guarded([&] { tateguListClick(app_, state_); }); });

    vb::guardEvent(app_.reporter(), [&] {
        tateguFormLoad(app_, state_);
        ClickDispatcher& d = dispatcher(app_);
        d.setClickHandler(kModeFittings, [this](App& a) { TateguSet(a, state_); });
        d.setPromptWriter(kModeFittings, [](App& a) { TateguMsg(a); });
    });
    refresh();
}

FormTategu::~FormTategu() {
    ClickDispatcher& d = dispatcher(app_);
    d.setClickHandler(kModeFittings, nullptr);
    d.setPromptWriter(kModeFittings, nullptr);
    vb::guardEvent(app_.reporter(), [&] { tateguFormUnload(app_); });
}

void FormTategu::selectOption(int k) {
    guarded([&] { tateguOptionClick(app_, state_, k); });
}

void FormTategu::refresh() {
    refreshing_ = true;
    for (int k = 0; k < 4; ++k) {
        QRadioButton* b = options_[static_cast<size_t>(k)];
        b->setAutoExclusive(false);
        b->setChecked(k == state_.option);
        b->setAutoExclusive(true);
    }
    for (int k = 0; k < 7; ++k) {
        checks_[static_cast<size_t>(k)]->setChecked(state_.ticked[static_cast<size_t>(k)]);
        checks_[static_cast<size_t>(k)]->setEnabled(state_.enabled[static_cast<size_t>(k)]);
    }
    for (int k = 0; k < 2; ++k) {
        const size_t i = static_cast<size_t>(k);
        if (text1_[i]->text().toStdString() != state_.shaku[i])
            text1_[i]->setText(QString::fromStdString(state_.shaku[i]));
        if (text2_[i]->text().toStdString() != state_.mm[i])
            text2_[i]->setText(QString::fromStdString(state_.mm[i]));
        label5_[i]->setText(QString::fromStdString(state_.registered[i]));
    }
    // The fittings list opens once its window is part of the program.
    command1_->setEnabled(static_cast<bool>(state_.openFittingsList));
    refreshing_ = false;
    if (app_.onMainStateChanged) app_.onMainStateChanged();
}

bool FormTategu::heightBoxEvent(QLineEdit* box, bool metric, int k, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        guarded([&] { tateguHeightFocus(app_, metric); });
    } else if (event->type() == QEvent::FocusOut) {
        bool back = false;
        guarded([&] { back = tateguHeightLeft(app_, state_, metric, k); });
        if (back) box->setFocus();
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // 尺 → mm of the same height; mm → 尺 of the other.
            (metric ? text1_[static_cast<size_t>(1 - k)] : text2_[static_cast<size_t>(k)])
                ->setFocus();
            return true;
        }
        if (vb::numberKeyRefused(key,
                                 [metric](int c) { return tateguHeightKeyAccepted(metric, c); }))
            return true;
    }
    return false;
}

bool FormTategu::eventFilter(QObject* watched, QEvent* event) {
    for (int k = 0; k < 2; ++k) {
        const size_t i = static_cast<size_t>(k);
        if (watched == text1_[i] && heightBoxEvent(text1_[i], false, k, event)) return true;
        if (watched == text2_[i] && heightBoxEvent(text2_[i], true, k, event)) return true;
        if (watched == label5_[i] && event->type() == QEvent::MouseButtonPress) {
            guarded([&] { tateguLabelClick(app_, state_, k); });
            return true;
        }
    }
    for (int k = 0; k < 7; ++k)
        if (watched == checks_[static_cast<size_t>(k)] &&
            event->type() == QEvent::MouseButtonPress &&
            checks_[static_cast<size_t>(k)]->isEnabled()) {
            vb::guardEvent(app_.reporter(), [&] { tateguAccessoryPressed(state_, k); });
            for (int j = 0; j < 7; ++j)
                checks_[static_cast<size_t>(j)]->setEnabled(state_.enabled[static_cast<size_t>(j)]);
        }
    return QWidget::eventFilter(watched, event);
}

}  // namespace brak
