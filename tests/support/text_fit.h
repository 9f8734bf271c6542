// The text-fit check for window tests: no label, field, button, list entry, group title or
// list cell shows a text wider than the space it is shown in, measured with QFontMetrics in the
// font the control really uses. A window test fills its window with the longest values its
// fields can hold and calls expectTextFits(window) (or textOverflows for the list itself).
//
//     testing_support::useProgramFont();          // before the window is made
//     MyDialog d(app);  d.show();  fillWithLongestValues(d);
//     testing_support::expectTextFits(&d);
//
// Fields whose text may be longer than any box (a folder path) scroll instead: name them in
// TextFitOptions::scrolling, and the check asks only that their text's end is in view. The
// folder box of Qt's file dialog, which shows a long path with its middle left out, is not
// checked.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/fonts.h"

namespace testing_support {

// The font every window of the programs is shown in (see vb::installProgramFont).
inline void useProgramFont() {
    vb::installProgramFont();
}

struct TextOverflow {
    std::string where;  // the control, by object name and class
    std::string text;
    int needed = 0, available = 0;  // pixels
};

struct TextFitOptions {
    // Object names of fields that scroll their text (folder paths): only the end must show.
    std::set<QString> scrolling;
};

namespace text_fit_detail {

inline QString plainText(QString t) {
    t.replace(QLatin1String("&&"), QString(QChar(0x1)));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(0x1), QLatin1Char('&'));
    return t;
}

// The widest line of a text.
inline int textWidth(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

inline std::string nameOf(const QObject* o) {
    QString n = o->objectName();
    const QObject* p = o->parent();
    while (n.isEmpty() && p) {
        if (!p->objectName().isEmpty()) n = p->objectName() + QStringLiteral("/…");
        p = p->parent();
    }
    return (n + QStringLiteral(" (") + QString::fromLatin1(o->metaObject()->className()) +
            QStringLiteral(")"))
        .toStdString();
}

struct Collector {
    const TextFitOptions& options;
    std::vector<TextOverflow> found;
    const QWidget* root = nullptr;  // the window checked

    void check(const QObject* o, const QString& text, int needed, int available,
               const QString& cell = {}) {
        if (text.isEmpty() || needed <= available) return;
        std::string where = nameOf(o);
        if (!cell.isEmpty()) where += " " + cell.toStdString();
        found.push_back({where, text.toStdString(), needed, available});
    }

    void label(const QLabel* l) {
        if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull()) return;
        if (l->textFormat() == Qt::RichText) return;
        const QString t = l->buddy() ? plainText(l->text()) : l->text();
        // QLabel's own rule: a framed label without an indent of its own indents by half an
        // "x" on the side it is aligned to.
        int indent = l->indent();
        if (indent < 0)
            indent =
                l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        if (l->alignment() & Qt::AlignHCenter) indent = 0;
        const int available = l->contentsRect().width() - 2 * l->margin() - indent;
        const int needed = textWidth(l->fontMetrics(), t);
        check(l, t, needed, available);
        covered(l, textRect(l, std::min(needed, available), indent));
        if (!t.contains(QLatin1Char('\n'))) {
            const QRect c = l->contentsRect();
            int top = c.top() + (c.height() - l->fontMetrics().height()) / 2;
            if (l->alignment() & Qt::AlignTop) top = c.top();
            if (l->alignment() & Qt::AlignBottom) top = c.bottom() + 1 - l->fontMetrics().height();
            cutAcross(l, t, top + l->fontMetrics().ascent());
        }
    }

    // The ink of a one-line text drawn on `baseline` reaches past the top or the foot of its
    // control, where the control's own edge cuts it off. The tight bounds of a text may take in
    // a row of pixels more than its glyphs cover, on either side: a text as high as its font
    // in a control as high as its font shows whole.
    void cutAcross(const QWidget* w, const QString& t, int baseline) {
        const QRect ink = w->fontMetrics().tightBoundingRect(t).translated(0, baseline);
        if (ink.top() >= -1 && ink.bottom() <= w->height()) return;
        found.push_back(
            {nameOf(w), t.toStdString() + " (cut at its top or foot)", ink.height(), w->height()});
    }

    // Where a label draws its text, in its parent's coordinates.
    static QRect textRect(const QLabel* l, int width, int indent) {
        const QRect c = l->contentsRect().adjusted(l->margin(), 0, -l->margin(), 0);
        int x = c.left() + indent;
        if (l->alignment() & Qt::AlignRight) x = c.right() + 1 - indent - width;
        if (l->alignment() & Qt::AlignHCenter) x = c.left() + (c.width() - width) / 2;
        const int h = std::min(c.height(), l->fontMetrics().height());
        int y = c.top() + (c.height() - h) / 2;
        if (l->alignment() & Qt::AlignTop) y = c.top();
        return QRect(l->mapToParent(QPoint(x, y)), QSize(width, h));
    }

    // A text runs under a control stacked above it, or past the edge of a widget it lies in,
    // which cuts it off: the control's own later siblings, then those of each widget it lies
    // in, up to the window checked (or a scrolled area's contents, which may run past their
    // view).
    void covered(const QWidget* w, const QRect& text) {
        const QWidget* level = w;
        QRect at = text;  // in the coordinates of level's parent
        while (!text.isEmpty() && level != root && level->parentWidget()) {
            const QWidget* parent = level->parentWidget();
            const QObjectList& siblings = parent->children();
            for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(level)) + 1;
                 i < siblings.size(); ++i) {
                auto* s = qobject_cast<const QWidget*>(siblings[i]);
                if (!s || s->isWindow() || !s->isVisibleTo(parent)) continue;
                // A label with no background of its own covers only with its text.
                QRect cover = s->geometry();
                if (auto* sl = qobject_cast<const QLabel*>(s);
                    sl && !sl->autoFillBackground() && sl->frameWidth() == 0) {
                    if (sl->text().isEmpty()) continue;
                    cover = textRect(sl, textWidth(sl->fontMetrics(), sl->text()), 0);
                }
                const QRect under = cover & at;
                if (under.isEmpty()) continue;
                found.push_back(
                    {nameOf(w), "text under " + nameOf(s), at.width(), at.width() - under.width()});
            }
            if (!parent->rect().contains(at)) {
                const QRect shown = parent->rect() & at;
                found.push_back({nameOf(w), "text past the edge of " + nameOf(parent), at.width(),
                                 shown.width()});
            }
            if (parent == root || parent->isWindow() ||
                qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
                break;
            at.translate(parent->pos());
            level = parent;
        }
    }

    void lineEdit(const QLineEdit* e) {
        const QString t = e->displayText();
        if (t.isEmpty()) return;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth =
            e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        const QMargins tm = e->textMargins();
        const int available = r.width() - tm.left() - tm.right() - 2 * 2;  // the edit's own margin
        const int needed = textWidth(e->fontMetrics(), t);
        // The ink of the text, on the line the edit centres in its contents, less its own
        // margins (two pixels aside, one above and below).
        const QRect line =
            r.adjusted(2 + tm.left(), 1 + tm.top(), -2 - tm.right(), -1 - tm.bottom());
        const QFontMetrics fm = e->fontMetrics();
        const int baseline = line.top() + (line.height() - fm.height() + 1) / 2 + fm.ascent();
        const int width = std::min(needed, available);
        int x = line.left();
        if (e->alignment() & Qt::AlignRight) x = line.right() + 1 - width;
        if (e->alignment() & Qt::AlignHCenter) x = line.left() + (line.width() - width) / 2;
        const QRect ink = fm.tightBoundingRect(t);
        covered(e,
                QRect(e->mapToParent(QPoint(x, baseline + ink.top())), QSize(width, ink.height())));
        cutAcross(e, t, baseline);
        if (options.scrolling.count(e->objectName())) {
            // A scrolling field shows the end of its text once the cursor is there.
            if (needed > available && e->cursorPosition() != t.size())
                found.push_back(
                    {nameOf(e), t.toStdString() + " (end not in view)", needed, available});
            return;
        }
        check(e, t, needed, available);
    }

    void button(const QAbstractButton* b) {
        const QString t = plainText(b->text());
        if (t.isEmpty()) return;
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        if (b->inherits("QRadioButton"))
            contents = QStyle::SE_RadioButtonContents;
        else if (b->inherits("QCheckBox"))
            contents = QStyle::SE_CheckBoxContents;
        QRect r = b->style()->subElementRect(contents, &opt, b);
        int available = r.width();
        if (contents == QStyle::SE_PushButtonContents)
            available -= 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, b) / 2;
        int needed = textWidth(b->fontMetrics(), t);
        if (!b->icon().isNull()) needed += b->iconSize().width() + 4;
        check(b, t, needed, available);
        // The ink of the text, which the style centres in the contents: at their left in a check
        // or radio button, in their middle in a push button.
        const QFontMetrics fm = b->fontMetrics();
        const int width = std::min(needed, available);
        const int x = contents == QStyle::SE_PushButtonContents ? r.left() + (r.width() - width) / 2
                                                                : r.left();
        const int baseline = r.top() + (r.height() - fm.height()) / 2 + fm.ascent();
        const QRect ink = fm.tightBoundingRect(t);
        covered(b,
                QRect(b->mapToParent(QPoint(x, baseline + ink.top())), QSize(width, ink.height())));
        if (!t.contains(QLatin1Char('\n'))) cutAcross(b, t, baseline);
    }

    void combo(const QComboBox* c) {
        // Qt's file dialog draws the path in its folder box with its middle left out, and its
        // entries are the folders above the open one: a path longer than any box shows its
        // start and its end.
        if (c->objectName() == QLatin1String("lookInCombo"))
            for (const QWidget* p = c->parentWidget(); p; p = p->parentWidget())
                if (qobject_cast<const QFileDialog*>(p)) return;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        QRect r =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        const int available = r.width() - 2;
        for (int i = 0; i < c->count(); ++i) {
            const QString t = c->itemText(i);
            check(c, t, textWidth(c->fontMetrics(), t), available,
                  QStringLiteral("entry %1").arg(i));
        }
    }

    void group(const QGroupBox* g) {
        const QString t = plainText(g->title());
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        QRect label =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const int available = g->width() - std::max(0, label.left()) * 2;
        check(g, t, textWidth(QFontMetrics(g->font()), t), available);
    }

    // The text a list shows in a cell: what its delegate writes there (a file list's date in
    // Japanese), which may differ from the model's own text.
    static QString shownText(const QAbstractItemView* v, const QModelIndex& idx) {
        struct Delegate : QStyledItemDelegate {
            using QStyledItemDelegate::initStyleOption;
        };
        auto* d = qobject_cast<const QStyledItemDelegate*>(v->itemDelegateForIndex(idx));
        if (!d) return idx.data(Qt::DisplayRole).toString();
        QStyleOptionViewItem option;
        option.initFrom(v);
        (d->*(&Delegate::initStyleOption))(&option, idx);
        return option.text;
    }

    void itemView(const QAbstractItemView* v) {
        const QAbstractItemModel* m = v->model();
        if (!m) return;
        const int margin = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
        auto cells = [&](const QModelIndex& parent, auto&& self) -> void {
            for (int r = 0; r < m->rowCount(parent); ++r) {
                if (auto* tv = qobject_cast<const QTreeView*>(v); tv && tv->isRowHidden(r, parent))
                    continue;
                for (int c = 0; c < m->columnCount(parent); ++c) {
                    if (auto* tv = qobject_cast<const QTreeView*>(v); tv && tv->isColumnHidden(c))
                        continue;
                    const QModelIndex idx = m->index(r, c, parent);
                    const QString t = shownText(v, idx);
                    const QRect rect = v->visualRect(idx);
                    if (t.isEmpty() || rect.isEmpty()) continue;
                    QFont font = v->font();
                    if (QVariant f = idx.data(Qt::FontRole); f.isValid()) font = f.value<QFont>();
                    int available = rect.width() - 2 * margin;
                    if (!idx.data(Qt::DecorationRole).isNull())
                        available -=
                            v->iconSize().isValid() ? v->iconSize().width() + margin : 16 + margin;
                    check(v, t, textWidth(QFontMetrics(font), t), available,
                          QStringLiteral("row %1 column %2").arg(r).arg(c));
                }
                auto* tv = qobject_cast<const QTreeView*>(v);
                const QModelIndex first = m->index(r, 0, parent);
                if (tv && tv->isExpanded(first)) self(first, self);
            }
        };
        cells(v->rootIndex(), cells);
    }

    void header(const QHeaderView* h) {
        const QAbstractItemModel* m = h->model();
        if (!m || h->isHidden()) return;
        for (int s = 0; s < h->count(); ++s) {
            if (h->isSectionHidden(s)) continue;
            const QString t = m->headerData(s, h->orientation(), Qt::DisplayRole).toString();
            check(h, t, textWidth(h->fontMetrics(), t) + 8, h->sectionSize(s),
                  QStringLiteral("section %1").arg(s));
        }
    }
};

}  // namespace text_fit_detail

// Every text of `root` and its shown children that is wider than its space.
inline std::vector<TextOverflow> textOverflows(const QWidget* root,
                                               const TextFitOptions& options = {}) {
    text_fit_detail::Collector c{options, {}, root};
    std::vector<const QWidget*> widgets{root};
    for (const QWidget* w : root->findChildren<QWidget*>()) widgets.push_back(w);
    for (const QWidget* w : widgets) {
        if (w != root && !w->isVisibleTo(root)) continue;
        if (auto* l = qobject_cast<const QLabel*>(w))
            c.label(l);
        else if (auto* e = qobject_cast<const QLineEdit*>(w);
                 e && !qobject_cast<const QComboBox*>(w->parent()))
            c.lineEdit(e);
        else if (auto* b = qobject_cast<const QAbstractButton*>(w))
            c.button(b);
        else if (auto* cb = qobject_cast<const QComboBox*>(w))
            c.combo(cb);
        else if (auto* g = qobject_cast<const QGroupBox*>(w))
            c.group(g);
        else if (auto* h = qobject_cast<const QHeaderView*>(w))
            c.header(h);
        else if (auto* v = qobject_cast<const QAbstractItemView*>(w))
            c.itemView(v);
    }
    return c.found;
}

inline std::string describe(const std::vector<TextOverflow>& list) {
    std::string out;
    for (const TextOverflow& o : list)
        out += "  " + o.where + ": \"" + o.text + "\" needs " + std::to_string(o.needed) +
               " px, has " + std::to_string(o.available) + "\n";
    return out;
}

// Every shown control of `root` that reaches past the edge of the widget it lies in, so that
// part of it is cut off (the inner parts of lists, combo boxes and scroll areas excepted).
inline std::vector<std::string> controlsCutOff(const QWidget* root) {
    std::vector<std::string> out;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(root)) continue;
        bool inner = w->objectName().startsWith(QLatin1String("qt_"));
        for (const QWidget* p = w->parentWidget(); p && p != root && !inner; p = p->parentWidget())
            inner =
                qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p);
        if (inner || qobject_cast<const QAbstractScrollArea*>(w->parentWidget())) continue;
        const QRect r = w->geometry(), in = w->parentWidget()->rect();
        if (!in.contains(r))
            out.push_back(text_fit_detail::nameOf(w) + " at " + std::to_string(r.x()) + "," +
                          std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                          std::to_string(r.height()) + " in " + std::to_string(in.width()) + "x" +
                          std::to_string(in.height()));
    }
    return out;
}

// Fails the test with each control of `root` that is cut off at its parent's edge.
inline void expectControlsWhole(const QWidget* root) {
    QApplication::processEvents();
    std::string list;
    for (const std::string& c : controlsCutOff(root)) list += "  " + c + "\n";
    EXPECT_TRUE(list.empty())
        << (root->objectName().isEmpty() ? root->windowTitle() : root->objectName()).toStdString()
        << ": controls cut off at their parent's edge\n"
        << list;
}

// Fails the test with the list of every text that does not fit in `root`.
inline void expectTextFits(const QWidget* root, const TextFitOptions& options = {}) {
    QApplication::processEvents();
    const std::vector<TextOverflow> list = textOverflows(root, options);
    EXPECT_TRUE(list.empty())
        << (root->objectName().isEmpty() ? root->windowTitle() : root->objectName()).toStdString()
        << ": text wider than its space\n"
        << describe(list);
}

}  // namespace testing_support
