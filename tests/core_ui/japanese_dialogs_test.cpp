// The standard dialogs speak Japanese: Qt's own translations are loaded, so a question box's
// buttons and the file dialog read in Japanese.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/qt_services.h"
#include "common/ui/text_room.h"
#include "common/ui/translations.h"
#include "core/commands.h"
#include "mainwin_qt_app.h"
#include "support/text_fit.h"

namespace {

// A button's text without its access key ("はい(&Y)" reads "はい").
QString plain(QString text) {
    const qsizetype amp = text.indexOf(QLatin1String("(&"));
    if (amp >= 0) text.truncate(amp);
    return text.remove(QLatin1Char('&'));
}

TEST(JapaneseDialogs, QuestionBoxButtonsReadInJapanese) {
    mainwin_test::ensureQtApp();
    ASSERT_TRUE(vb::installJapaneseTranslations(*QCoreApplication::instance()))
        << "qt6-translations-l10n is missing";
    vb::QtMessageService messages;
    QStringList buttons;
    mainwin_test::whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        for (QAbstractButton* b : box->buttons()) buttons << plain(b->text());
        box->button(QMessageBox::Cancel)->click();
    });
    vb::Answer a =
        messages.show({"保存しますか？", "確認", vb::Buttons::YesNoCancel, vb::Icon::Question, 1});
    EXPECT_EQ(a, vb::Answer::Cancel);
    buttons.sort();
    QStringList expected{QStringLiteral("はい"), QStringLiteral("いいえ"),
                         QStringLiteral("キャンセル")};
    expected.sort();
    EXPECT_EQ(buttons, expected);
    EXPECT_EQ(plain(QFileDialog::tr("&Open")), QStringLiteral("開く"));
}

// A box with a short text is as wide as its title needs, so that a window manager shows the
// title whole and not as "寸‥力".
TEST(JapaneseDialogs, AShortBoxIsAsWideAsItsTitle) {
    mainwin_test::ensureQtApp();
    vb::QtMessageService messages;
    for (const char* title : {"寸法文字入力", "作図画面BMPファイル編集", "ｴﾗｰ: ﾌｧｲﾙの読み込み"}) {
        int width = 0, needed = 1;
        mainwin_test::whenModal([&](QWidget* w) {
            width = w->width();
            needed = vb::titleBarWidth(w, w->windowTitle());
            testing_support::expectTextFits(w);
            qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
        });
        messages.show({"1", title, vb::Buttons::Ok, vb::Icon::None, 1});
        EXPECT_GE(width, needed) << title;
    }
}

// A message of several lines shows each line whole, the box breaking none of them (a box wraps a
// long line of Japanese anywhere, "アド" at one line's end and "レス" at the next one's start).
TEST(JapaneseDialogs, AMessageOfSeveralLinesBreaksOnlyWhereItsTextDoes) {
    mainwin_test::ensureQtApp();
    vb::QtMessageService messages;
    const std::string message = brak::noHomePageMessage("/home/sato/.local/share/Brakmoor/");
    const QString text = QString::fromStdString(message);
    int shown = 0, lines = 0;
    mainwin_test::whenModal([&](QWidget* w) {
        auto* label = w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label) {
            const QFontMetrics fm(label->font());
            shown = fm.boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, text)
                        .height() /
                    fm.lineSpacing();
        }
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
    });
    messages.show({message, "ホームページ", vb::Buttons::Ok, vb::Icon::Information, 1});
    lines = int(text.count(QLatin1Char('\n'))) + 1;
    EXPECT_EQ(shown, lines);
}

// A dialog laid out for its few controls is widened as it is shown to the width its title bar
// needs and placed over its parent at that width; one whose title fits keeps its width.
TEST(JapaneseDialogs, ADialogIsAsWideAsItsTitle) {
    mainwin_test::ensureQtApp();
    vb::installJapaneseTranslations(*QCoreApplication::instance());
    struct Case {
        const char *title, *button;
    };
    QWidget parent;
    parent.setGeometry(100, 100, 800, 600);
    parent.show();
    for (const Case c :
         {Case{"DXF・SXF変換", "開始"},
          Case{"確認", "保存したファイルを開きますか？保存したファイルを開きますか？"}}) {
        QDialog dialog(&parent);
        dialog.setWindowTitle(QString::fromUtf8(c.title));
        auto* layout = new QVBoxLayout(&dialog);
        auto* start = new QPushButton(QString::fromUtf8(c.button), &dialog);
        layout->addWidget(start);
        QObject::connect(start, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.adjustSize();
        const int laidOut = dialog.width(),
                  needed = vb::titleBarWidth(&dialog, dialog.windowTitle());
        int width = 0, middle = 0;
        mainwin_test::whenModal([&](QWidget* w) {
            width = w->width();
            middle = w->geometry().center().x();
            start->click();
        });
        dialog.exec();
        SCOPED_TRACE(c.title);
        EXPECT_EQ(width, std::max(laidOut, needed));
        EXPECT_NEAR(middle, parent.geometry().center().x(), 2);
    }
}

}  // namespace
