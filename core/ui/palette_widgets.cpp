// Tool window pieces.
#include "core/ui/palette_widgets.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>

#include "common/ui/number_keys.h"

namespace brak {

void fillBackground(QWidget* w, const QColor& c) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

namespace {

// The application's style with a narrow gap between an option's indicator and its caption: the
// tool column is as narrow as the forms were drawn, and the longest captions ("パネル範囲削除")
// need the room in the IPA font.
class ToolOptionStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_RadioButtonLabelSpacing || metric == PM_CheckBoxLabelSpacing) return 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* toolOptionStyle() {
    static QPointer<ToolOptionStyle> style;
    if (!style) {
        style = new ToolOptionStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

}  // namespace

QRadioButton* stateOption(const QString& caption, const QString& name, QWidget* parent,
                          const QColor& background) {
    auto* b = new QRadioButton(caption, parent);
    b->setStyle(toolOptionStyle());
    b->setObjectName(name);
    b->setAutoExclusive(false);  // the window's state decides which one is shown selected
    fillBackground(b, background);
    return b;
}

PaletteSwatch::PaletteSwatch(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setFixedHeight(16);
    setMinimumWidth(kind >= HatchH ? 24 : 20);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize PaletteSwatch::sizeHint() const {
    return QSize(kind_ >= HatchH ? 24 : 40, 16);
}

void PaletteSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect().adjusted(2, 2, -3, -3);
    p.setPen(QPen(QColor(0, 128, 128), 1, Qt::SolidLine));
    switch (kind_) {
        case Solid:
        case Dotted:
        case DashDot:
            p.setPen(QPen(QColor(0, 128, 128), 1,
                          kind_ == Solid    ? Qt::SolidLine
                          : kind_ == Dotted ? Qt::DotLine
                                            : Qt::DashDotLine));
            p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
            break;
        case Rectangle:
            p.drawRect(r);
            break;
        case Circle:
            p.drawEllipse(QRect(r.center().x() - 6, r.top(), 12, 12));
            break;
        case HalfCircle:
            p.drawArc(QRect(r.center().x() - 8, r.top() + 2, 16, 16), 0, 180 * 16);
            break;
        default:
            p.fillRect(r, QBrush(QColor(0, 0, 0), kind_ == HatchH   ? Qt::HorPattern
                                                  : kind_ == HatchV ? Qt::VerPattern
                                                  : kind_ == HatchF ? Qt::BDiagPattern
                                                                    : Qt::FDiagPattern));
            p.drawRect(r);
            break;
    }
}

QGroupBox* swatchOptionGroup(QWidget* parent, const QColor& background, const QString& name,
                             PaletteSwatch::Kind first, std::span<QRadioButton*> options,
                             int columns, bool downColumns) {
    auto* group = new QGroupBox(QStringLiteral("種類"), parent);
    fillBackground(group, background);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(0);
    const int count = int(options.size()), rows = (count + columns - 1) / columns;
    for (int k = 0; k < count; ++k) {
        const int row = downColumns ? k % rows : k / columns;
        const int column = downColumns ? k / rows : k % columns;
        auto* b = stateOption(QString(), QString("%1(%2)").arg(name).arg(k), group, background);
        grid->addWidget(b, row, column * 2);
        grid->addWidget(new PaletteSwatch(PaletteSwatch::Kind(first + k), group), row,
                        column * 2 + 1);
        options[size_t(k)] = b;
    }
    return group;
}

QLineEdit* addSpacingBox(QGroupBox* group) {
    auto* grid = static_cast<QGridLayout*>(group->layout());
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("間隔"), group));
    auto* box = new QLineEdit(group);
    box->setObjectName("Text1");
    box->setAlignment(Qt::AlignRight);
    box->setMaxLength(3);
    box->setFixedWidth(30);
    row->addWidget(box);
    row->addWidget(new QLabel(QStringLiteral("mm"), group));
    grid->addLayout(row, grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

QLabel* symbolCaptionBox(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName("Label3");
    label->setFrameShape(QFrame::Box);
    label->setMinimumHeight(18);
    label->setAutoFillBackground(true);
    return label;
}

bool spacingBoxEvent(QLineEdit* box, QEvent* event, const std::function<void()>& entered,
                     const std::function<bool()>& left,
                     const std::function<bool(char16_t)>& accepts) {
    switch (event->type()) {
        case QEvent::FocusIn:
            entered();
            return false;
        case QEvent::FocusOut:
            if (left()) box->setFocus();
            return false;
        case QEvent::KeyPress:
            return vb::numberKeyRefused(static_cast<QKeyEvent*>(event),
                                        [&](int c) { return accepts(static_cast<char16_t>(c)); });
        default:
            return false;
    }
}

}  // namespace brak
