// Qt's standard dialogs as our programs open them read in Japanese: every label, button, tab,
// group title, tip and list heading of the print dialog and its properties, the file dialog
// (the type of a folder too), the font dialog (its sample) and the colour dialog holds Japanese
// text, with Qt's translations and ours loaded.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sys/time.h>

#include "common/ui/translations.h"
#include "mainwin_qt_app.h"
#include "support/text_fit.h"

namespace {

// A text that a Japanese user would read as English: ASCII only, with a word of two letters
// or more that Japanese dialogs also write in Latin letters ("OK", "HTML", "PDF", "mm").
bool readsAsEnglish(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 127) return false;
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    static const QStringList latin{"OK", "HTML", "PDF", "mm"};
    for (auto it = word.globalMatch(QString(text).remove('&')); it.hasNext();)
        if (!latin.contains(it.next().captured())) return true;
    return false;
}

// The texts a user reads in `root` and every widget in it, shown or not, with where they are.
// Line edits count only by their placeholder, and the font dialog's sample; lists by their
// headings. Entries of lists and combo boxes are data (paper names, file names, fonts).
std::string englishTexts(QWidget* root) {
    QStringList found;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        QStringList texts{w->toolTip(), w->whatsThis()};
        if (w->isWindow()) texts << w->windowTitle();
        if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            texts << e->placeholderText();
            if (qobject_cast<QFontDialog*>(root) && !e->isReadOnly() &&
                e->objectName().contains(QLatin1String("sample")))
                texts << e->text();
        }
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            for (int i = 0; i < v->model()->columnCount(); ++i)
                texts << v->model()->headerData(i, Qt::Horizontal).toString();
        for (const QString& t : texts)
            if (readsAsEnglish(t))
                found << QStringLiteral("%1 %2: %3")
                             .arg(w->metaObject()->className(), w->objectName(), t);
    }
    return found.join('\n').toStdString();
}

class QtDialogTexts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        mainwin_test::ensureQtApp();
        ASSERT_TRUE(vb::installJapaneseTranslations(*QCoreApplication::instance()))
            << "qt6-translations-l10n is missing";
    }
};

TEST_F(QtDialogTexts, ThePrintDialogAndItsPropertiesReadInJapanese) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(englishTexts(&dialog), "");
    // The output file the dialog proposes lies in the home, however deep: its box scrolls to
    // show the path's end, while every label and button must fit.
    testing_support::expectTextFits(&dialog, {{QStringLiteral("filename")}});
    auto* properties = dialog.findChild<QAbstractButton*>(QStringLiteral("properties"));
    ASSERT_TRUE(properties);
    std::string inProperties = "not opened";
    mainwin_test::whenModal([&](QWidget* w) {
        inProperties = englishTexts(w);
        testing_support::expectTextFits(w);
        w->close();
    });
    properties->click();
    EXPECT_EQ(inProperties, "");
}

// The date of this century whose text in the short form is widest in `font`: each field the
// value of its range that is widest (two-digit month, day and hour).
QDateTime widestDate(const QFont& font) {
    const QFontMetrics fm(font);
    auto widest = [&](int from, int to, int digits) {
        int best = from;
        auto text = [&](int v) { return QStringLiteral("%1").arg(v, digits, 10, QChar(u'0')); };
        for (int v = from + 1; v <= to; ++v)
            if (fm.horizontalAdvance(text(v)) > fm.horizontalAdvance(text(best))) best = v;
        return best;
    };
    return QDateTime(QDate(widest(2000, 2099, 4), widest(10, 12, 2), widest(10, 28, 2)),
                     QTime(widest(10, 23, 2), widest(0, 59, 2)));
}

TEST_F(QtDialogTexts, TheFileDialogReadsInJapaneseAFolderToo) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // The folder carries the widest date the list can show, so that the test does not depend on
    // the hour it runs at: at 10:00 and later the hour has two digits.
    const QDateTime made = widestDate(QApplication::font());
    const timeval times[2] = {{static_cast<time_t>(made.toSecsSinceEpoch()), 0},
                              {static_cast<time_t>(made.toSecsSinceEpoch()), 0}};
    ASSERT_EQ(utimes(QFile::encodeName(dir.filePath(QStringLiteral("sub"))).constData(), times), 0);
    QFileDialog dialog(nullptr, QStringLiteral("開く"), dir.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    EXPECT_EQ(englishTexts(&dialog), "");
    // The type and date columns of the folder "sub", as the list shows them, once the folder's
    // listing has come in. The date is Japanese whatever the system locale (on a desktop set to
    // English Qt writes "19 Dec 2026 20:28:00"); the name column is left as Qt writes it.
    QString type, date;
    bool nameLeft = false;
    for (int i = 0; i < 500 && type.isEmpty(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
            const QAbstractItemModel* m = view->model();
            // The dialog's own lists, not their headings; the name field's completer has a list
            // window of its own.
            if (!m || m->columnCount() < 4 || view->window() != &dialog ||
                qobject_cast<QHeaderView*>(view))
                continue;
            const QModelIndexList hits =
                m->match(m->index(0, 0, view->rootIndex()), Qt::DisplayRole, QStringLiteral("sub"));
            if (hits.isEmpty()) continue;
            type = m->index(hits[0].row(), 2, hits[0].parent()).data().toString();
            auto* shown = dynamic_cast<vb::FileDateDelegate*>(view->itemDelegate());
            ASSERT_TRUE(shown) << view->metaObject()->className();
            date = shown->dateText(m->index(hits[0].row(), 3, hits[0].parent())).value_or("none");
            nameLeft = !shown->dateText(hits[0]).has_value();
        }
    }
    testing_support::expectTextFits(&dialog);
    EXPECT_EQ(type.toStdString(), "フォルダ");
    // Japanese short form: the hour without a leading zero (0:01 after midnight).
    EXPECT_EQ(date.toStdString(), made.toString(QStringLiteral("yyyy/MM/dd H:mm")).toStdString());
    EXPECT_TRUE(nameLeft);
}

TEST_F(QtDialogTexts, TheFontAndColourDialogsReadInJapanese) {
    QFontDialog font;
    font.show();
    QApplication::processEvents();
    EXPECT_EQ(englishTexts(&font), "");
    testing_support::expectTextFits(&font);
    bool sample = false;
    for (auto* e : font.findChildren<QLineEdit*>())
        sample = sample || e->text() == vb::japaneseFontSample();
    EXPECT_TRUE(sample);
    QColorDialog colour;
    colour.setOption(QColorDialog::DontUseNativeDialog);
    colour.show();
    QApplication::processEvents();
    EXPECT_EQ(englishTexts(&colour), "");
    testing_support::expectTextFits(&colour);
}

}  // namespace
