// Widening controls laid out in twips so that their longest texts fit.
#include "common/ui/text_room.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>
#include <QStyleOption>
#include <QTreeView>

#include <algorithm>
#include <map>
#include <vector>

#include "common/ui/translations.h"

namespace vb {

namespace {

constexpr const char* kReserved = "vbReservedText";
// Between a label's text and the control after it.
constexpr int kTextGap = 2;

QString withoutMnemonic(QString t) {
    t.replace(QLatin1String("&&"), QString(QChar(0x1)));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(0x1), QLatin1Char('&'));
    return t;
}

int advance(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// The texts a control shows or may show; none for controls that lay out their own text.
QStringList textsOf(const QWidget* w) {
    QStringList texts = w->property(kReserved).toStringList();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap() || !l->pixmap().isNull()) return {};
        texts << l->text();
    } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        texts << e->displayText();
    } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
        for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        texts << b->text();
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        texts << g->title();
    }
    texts.removeAll(QString());
    return texts;
}

// A widget whose children are placed by hand, to be fitted in turn.
bool isContainer(const QWidget* w) {
    const char* cls = w->metaObject()->className();
    return qobject_cast<const QGroupBox*>(w) || qstrcmp(cls, "QWidget") == 0 ||
           qstrcmp(cls, "QFrame") == 0;
}

int neededWidth(const QWidget* w) {
    int needed = 0;
    for (const QString& t : textsOf(w)) needed = std::max(needed, widthToShow(w, t));
    return needed;
}

struct Placed {
    QWidget* w;
    QRect orig;
    QRect band;
    int grow = 0;
    int shift = 0;
    int textReach = 0;  // a label's text end, measured from its left edge
    bool label = false;
};

bool sameBand(const QRect& a, const QRect& b) {
    return a.top() < b.bottom() + 1 && b.top() < a.bottom() + 1;
}

// The rows a control takes: a label only those of its text line (its box may be taller).
QRect bandOf(const QWidget* w) {
    QRect r = w->geometry();
    if (qobject_cast<const QLabel*>(w)) {
        const int h = std::min(r.height(), w->fontMetrics().height());
        r = QRect(r.left(), r.center().y() - h / 2, r.width(), h);
    }
    return r;
}

void fitContainer(QWidget* parent) {
    std::vector<Placed> items;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        Placed p{w, w->geometry(), bandOf(w)};
        if (isContainer(w) && !w->children().isEmpty()) {
            fitContainer(w);
            p.grow = std::max(0, w->width() - p.orig.width());
        }
        const int needed = neededWidth(w);
        p.grow = std::max(p.grow, needed - p.orig.width());
        p.label = qobject_cast<QLabel*>(w) != nullptr;
        p.textReach = needed;
        items.push_back(p);
    }
    if (items.empty()) return;
    // Controls of one column grow together.
    std::map<std::pair<int, int>, int> columnGrow;
    for (const Placed& p : items) {
        int& g = columnGrow[{p.orig.left(), p.orig.width()}];
        g = std::max(g, p.grow);
    }
    for (Placed& p : items) p.grow = columnGrow[{p.orig.left(), p.orig.width()}];
    // Left to right: a control moves right by what the controls left of it in its band need.
    std::vector<Placed*> order;
    for (Placed& p : items) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const Placed* a, const Placed* b) {
        return a->orig.left() < b->orig.left();
    });
    for (size_t j = 0; j < order.size(); ++j) {
        Placed& b = *order[j];
        for (size_t i = 0; i < j; ++i) {
            const Placed& a = *order[i];
            if (a.orig.left() >= b.orig.left() || !sameBand(a.band, b.band)) continue;
            int need = 0;
            if (a.label && a.textReach > 0) {
                // A label's text must end before the next control begins.
                need = a.orig.left() + a.textReach + kTextGap - b.orig.left();
            }
            // A control's growth past the room there was between it and the next one.
            need = std::max(need, a.grow - std::max(0, b.orig.left() - a.orig.right() - 1));
            b.shift = std::max(b.shift, a.shift + std::max(0, need));
        }
        // Controls that line up on one left edge move together.
        for (size_t k = 0; k < j; ++k) {
            Placed& c = *order[k];
            if (c.orig.left() == b.orig.left()) c.shift = b.shift = std::max(c.shift, b.shift);
        }
    }
    int origRight = 0, newRight = 0;
    for (Placed& p : items) {
        origRight = std::max(origRight, p.orig.right() + 1);
        QRect g = p.orig;
        g.translate(p.shift, 0);
        g.setWidth(p.orig.width() + p.grow);
        if (g != p.w->geometry()) p.w->setGeometry(g);
        newRight = std::max(newRight, g.right() + 1);
    }
    const int width =
        std::max(parent->width(), newRight + std::max(0, parent->width() - origRight));
    if (width == parent->width()) return;
    if (parent->minimumWidth() == parent->maximumWidth())
        parent->setFixedWidth(width);
    else
        parent->resize(width, parent->height());
}

}  // namespace

void reserveText(QWidget* control, const QStringList& texts) {
    QStringList all = control->property(kReserved).toStringList();
    all << texts;
    control->setProperty(kReserved, all);
}

int widthToShow(const QWidget* w, const QString& text) {
    const QFontMetrics fm = w->fontMetrics();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        const QString t = l->buddy() ? withoutMnemonic(text) : text;
        int indent = l->indent();
        if (indent < 0)
            indent = l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        if (l->alignment() & Qt::AlignHCenter) indent = 0;
        return advance(fm, t) + (l->width() - l->contentsRect().width()) + 2 * l->margin() +
               indent + 1;
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth =
            e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        const QMargins m = e->textMargins();
        return advance(fm, text) + (e->width() - r.width()) + m.left() + m.right() + 2 * 2 + 1;
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        const QRect r =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        return advance(fm, text) + (c->width() - r.width()) + 2 + 1;
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, b);
        if (b->inherits("QRadioButton")) {
            contents = QStyle::SE_RadioButtonContents;
            margin = 0;
        } else if (b->inherits("QCheckBox")) {
            contents = QStyle::SE_CheckBoxContents;
            margin = 0;
        }
        const QRect r = b->style()->subElementRect(contents, &opt, b);
        int extra = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return advance(fm, withoutMnemonic(text)) + (b->width() - r.width()) + margin + extra + 1;
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        return advance(QFontMetrics(g->font()), withoutMnemonic(text)) +
               2 * std::max(0, label.left()) + 1;
    }
    return advance(fm, text);
}

void fitToText(QWidget* window) {
    fitContainer(window);
}

void fitFileDialog(QFileDialog& dialog) {
    if (auto* view = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        // The size and the type; the date column keeps the width of the widest date.
        for (int column = 1; column < std::min(header->count(), 3); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    showFileDatesInJapanese(dialog);
    dialog.resize(std::max(dialog.width(), 900), std::max(dialog.height(), 480));
    // The places beside the files keep room for their names ("コンピュータ").
    if (auto* places = dialog.findChild<QSplitter*>())
        if (places->count() == 2) places->setSizes({170, dialog.width() - 170});
}

int titleBarWidth(const QWidget* window, const QString& title) {
    QFont bold = window->font();
    bold.setBold(true);
    // The bar's icon at its left, its three buttons at its right and the margins between.
    constexpr int kBarDecorations = 120;
    return QFontMetrics(bold).horizontalAdvance(title) + kBarDecorations;
}

}  // namespace vb
