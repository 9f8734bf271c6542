// The drawing-set selection dialog.
#include "project/ui/form_file.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "common/ui/text_room.h"
#include "project/ui/form_kihon.h"

namespace brak::ui {

namespace {

// Shows one page of a drawing-set list as a grid of 12 rows by 11 label columns, and turns clicks,
// buttons and folder typing into calls on sel_, which holds the folder, the page and the selected
// row. showPage() then copies the texts back into the labels and recolours them. finish() records
// an outcome and closes the dialog unless that outcome is StayOpen. showFileSelection() runs the
// dialog and opens FormKihon when the outcome is NewSet.
struct Column {
    const char* header;
    int left, width;
    Qt::Alignment align;
};
// Each column starts 15 units, one pixel, before the one to its left ends, so that neighbouring
// borders share a line: the first ends at 495 and the second starts at 480. A changed width has to
// move all the columns after it.
const Column kColumns[11] = {
    {"No.", 0, 495, Qt::AlignRight},         {"ﾌｧｲﾙ名", 480, 735, Qt::AlignLeft},
    {"階数", 1200, 495, Qt::AlignHCenter},   {"構造", 1680, 615, Qt::AlignHCenter},
    {"ﾓｼﾞｭｰﾙ", 2280, 735, Qt::AlignRight},   {"登録日付", 3000, 1095, Qt::AlignHCenter},
    {"平面図", 4080, 255, Qt::AlignHCenter}, {"屋根伏", 4320, 255, Qt::AlignHCenter},
    {"立面図", 4560, 255, Qt::AlignHCenter}, {"平詳細", 4800, 255, Qt::AlignHCenter},
    {"その他", 5040, 255, Qt::AlignHCenter},
};
const QColor kHeader(206, 255, 206);

// The widest text each column of the list can show.
QStringList widestOf(int column) {
    // The cases follow the order of kColumns; columns 6 to 10, which hold only a mark, share the
    // default.
    switch (column) {
        case 0:
            return {QStringLiteral("9999")};
        case 1:
            return {QStringLiteral("WWWWWW")};
        case 2:
            return {QStringLiteral("5")};
        case 3:
            return {QStringLiteral("木造"), QStringLiteral("2×4"), QStringLiteral("鉄骨"),
                    QStringLiteral("ＲＣ"), QStringLiteral("SRC"), QStringLiteral("組積")};
        case 4:
            return {QStringLiteral("2010mm")};
        case 5:
            return {QStringLiteral("2099/12/31")};
        default:
            return {QStringLiteral("★")};
    }
}

void setCellColour(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    l->setPalette(p);
}

}  // namespace

FormFile::FormFile(App& app, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      app_(app),
      sel_(app) {
    setWindowTitle(QStringLiteral("ファイル選択"));
    setFixedSize(twSize(7635, 4155));
    setBackground(this, QColor(222, 222, 222));
    for (int c = 0; c < 11; ++c) {
        const Column& col = kColumns[c];
        // The five narrow columns from 6 on get tall headers, so that their captions can wrap.
        // Both kinds end at 615: 0 + 615 and 360 + 255.
        QRect g = c >= 6 ? tw(col.left, 0, 255, 615) : tw(col.left, 360, col.width, 255);
        QLabel* h = cellLabel(this, g, Qt::AlignHCenter);
        h->setText(QString::fromUtf8(col.header));
        h->setWordWrap(true);
        if (c > 0) setCellColour(h, kHeader);
        for (int i = 0; i < 12; ++i) {
            // Rows are 255 high but step by 240, so they overlap by a pixel as the columns do: row
            // 0 covers 600 to 855 and row 1 starts at 840.
            QLabel* cell = cellLabel(this, tw(col.left, 600 + 240 * i, col.width, 255), col.align);
            vb::reserveText(cell, widestOf(c));
            cells_[static_cast<size_t>(i)][static_cast<size_t>(c)] = cell;
            if (c == 0) setCellColour(cell, kHeader);
            if (c == 1) {
                cell->setObjectName(QStringLiteral("Label2_%1").arg(i));
                // Only the name cells are watched, so a click in another column selects nothing.
                cell->installEventFilter(this);
                names_[static_cast<size_t>(i)] = cell;
            }
        }
    }
    count_ = cellLabel(this, tw(120, 0, 615, 255), Qt::AlignRight);
    count_->setObjectName(QStringLiteral("Label18"));
    vb::reserveText(count_, {QStringLiteral("9999")});
    auto* unit = new QLabel(QStringLiteral("件"), this);
    unit->setGeometry(tw(840, 45, 255, 225));
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(tw(5400, 0, 2175, 270));
    dir1_ = new FolderList(this);
    dir1_->setGeometry(tw(5400, 360, 2175, 2970));
    struct Btn {
        const char* name;
        const char* caption;
        int left, width;
        bool bold;
    } buttons[] = {
        {"Command1", "選　択", 120, 1215, true},    {"Command3", "前ページ", 1560, 975, false},
        {"Command2", "次ページ", 2640, 975, false}, {"Command4", "新規作成", 3840, 1215, true},
        {"Command5", "中　止", 5280, 975, false},   {"Command6", "一括削除", 6480, 975, false}};
    for (const Btn& b : buttons) {
        auto* btn = new QPushButton(QString::fromUtf8(b.caption), this);
        btn->setObjectName(QString::fromUtf8(b.name));
        btn->setGeometry(tw(b.left, 3600, b.width, 495));
        btn->setAutoDefault(false);
        if (b.bold) btn->setFont(boldFont(9.75));
        std::string name = b.name;
        // One handler serves all six buttons and tells them apart by its own copy of the name,
        // since b is gone by the time of a click. showPage() follows every action, as paging and
        // deleting change the list while the dialog stays open.
        connect(btn, &QPushButton::clicked, this, [this, name] {
            guarded(app_, [&] {
                if (name == "Command1") finish(sel_.choose());
                if (name == "Command2") sel_.nextPage();
                if (name == "Command3") sel_.previousPage();
                if (name == "Command4") finish(sel_.newSet());
                if (name == "Command5") finish(sel_.cancel());
                if (name == "Command6") sel_.bulkDelete();
                showPage();
            });
        });
    }
    // Each change lists the folder typed so far; a text that is no folder yet is told about
    // once, when the user leaves the box or presses Enter.
    connect(text1_, &QLineEdit::textChanged, this, [this](const QString& t) {
        guarded(app_, [&] {
            sel_.typeFolder(t.toStdString());
            showPage();
        });
    });
    connect(text1_, &QLineEdit::editingFinished, this, [this] {
        if (text1_->text() == confirmedFolder_) return;
        // Stored before confirmFolder() runs. Should a message box open there and take the focus,
        // a further editingFinished stops at the test above.
        confirmedFolder_ = text1_->text();
        guarded(app_, [&] {
            sel_.confirmFolder();
            showPage();
        });
        // The folder list follows a folder typed whole, as it follows a folder picked in it.
        dir1_->setPath(text1_->text());
    });
    // Setting the text sets off the textChanged handler, so a picked folder is listed in the same
    // way as a typed one.
    connect(dir1_, &FolderList::released, this, [this] { text1_->setText(dir1_->path()); });

    reserveFolderRoom(text1_, app_.s.EnvSetting(1));
    vb::fitToText(this);
    centreOnScreen(this, 800);
    guarded(app_, [&] {
        sel_.open();
        dir1_->setPath(QString::fromStdString(sel_.folder()));
        // sel_ already holds this folder, so the signal is blocked to keep typeFolder() from
        // running for it again. Setting confirmedFolder_ to the same text lets the user leave an
        // untouched box without a check.
        QSignalBlocker block(text1_);
        text1_->setText(QString::fromStdString(sel_.folder()));
        confirmedFolder_ = text1_->text();
        showPage();
    });
}

// The base class deletes the child widgets after sel_ and confirmedFolder_ are gone, so a late
// editingFinished could otherwise run its handler on destroyed members.
FormFile::~FormFile() {
    // The folder box loses the focus as the dialog goes: that is no end of typing to report.
    disconnect(text1_, nullptr, this, nullptr);
}

void FormFile::IdxRead() {
    sel_.refresh();
    showPage();
}

// All 132 cells (12 × 11) are set each time, so no text of the previous page is left standing.
void FormFile::showPage() {
    count_->setText(QString::fromStdString(sel_.countText()));
    for (int i = 0; i < 12; ++i)
        for (int c = 0; c < 11; ++c)
            cells_[static_cast<size_t>(i)][static_cast<size_t>(c)]->setText(
                QString::fromStdString(sel_.cell(i, c)));
    colourRows();
}

// Column 0 is skipped and keeps the header colour given in the constructor. When selectedRow()
// matches none of 0 to 11, every row turns white.
void FormFile::colourRows() {
    for (int i = 0; i < 12; ++i) {
        bool selected = i == sel_.selectedRow();
        for (int c = 1; c < 11; ++c)
            setCellColour(cells_[static_cast<size_t>(i)][static_cast<size_t>(c)],
                          !selected ? QColor(255, 255, 255)
                          : c == 1  ? QColor(0, 255, 0)
                                    : QColor(0, 255, 255));
    }
}

bool FormFile::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 12; ++i) {
        if (watched != names_[static_cast<size_t>(i)]) continue;
        if (event->type() == QEvent::MouseButtonPress) {
            sel_.selectRow(i);
            colourRows();
            return true;
        }
        // Qt sends this event in place of the second press of a double click. The row is selected
        // again so that choose() acts on the row under the mouse.
        if (event->type() == QEvent::MouseButtonDblClick) {
            guarded(app_, [&] {
                sel_.selectRow(i);
                finish(sel_.choose());
                showPage();
            });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Cancelling also ends in accept(), so the caller has to look at outcome() and not at the result
// of exec().
void FormFile::finish(SetSelection::Outcome o) {
    if (o == SetSelection::Outcome::StayOpen) return;
    outcome_ = o;
    accept();
}

// The close box and Esc leave as 中止 does.
void FormFile::closeEvent(QCloseEvent* e) {
    // The event is refused first, so that closing is left to finish() and a StayOpen answer from
    // cancel() keeps the dialog up.
    e->ignore();
    leave();
}

void FormFile::keyPressEvent(QKeyEvent* e) {
    // QDialog would answer Esc with reject(), which would go past sel_.cancel() and leave outcome_
    // unset.
    if (e->key() == Qt::Key_Escape) {
        leave();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FormFile::leave() {
    // Whatever was typed into the folder box is given up with the dialog, unreported.
    QSignalBlocker quiet(text1_);
    guarded(app_, [&] { finish(sel_.cancel()); });
}

void showFileSelection(App& app, QWidget* parent) {
    app.s.PickPhase = 0;
    FormFile f(app, parent);
    f.exec();
    if (f.outcome() == SetSelection::Outcome::NewSet) {
        FormKihon k(app, parent);
        k.exec();
    }
}

}  // namespace brak::ui
