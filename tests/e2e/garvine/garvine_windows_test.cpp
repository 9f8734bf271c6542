// GARVINE's own windows offscreen: the command error box's buttons in their places and answers,
// and every text of the pen-width dialog, the progress box and the command error box whole in
// the program's font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "garvine_test_app.h"
#include "plotview/ui/command_error_box.h"
#include "plotview/ui/garvine_app.h"
#include "plotview/ui/pen_width_dialog.h"
#include "support/text_fit.h"

namespace {

// Answers the next command error box with `key` pressed, or with a click on `button`.
void answerBox(std::function<void(garvine::CommandErrorBox*)> act) {
    QTimer::singleShot(20, [act] {
        if (auto* box = qobject_cast<garvine::CommandErrorBox*>(QApplication::activeModalWidget()))
            act(box);
        else
            answerBox(act);
    });
}

TEST(CommandErrorBox, AbortStandsLeftAndIsTheDefault) {
    ensureGarvineApp();
    garvine::CommandErrorBox box(QStringLiteral("PA:Illegal Parameter"));
    box.show();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("HP-GL ｺﾏﾝﾄﾞ ｴﾗｰ"));
    EXPECT_EQ(box.abortButton()->text(), QStringLiteral("中止"));
    EXPECT_EQ(box.continueButton()->text(), QStringLiteral("続ける"));
    EXPECT_LT(box.abortButton()->x(), box.continueButton()->x());
    EXPECT_EQ(box.abortButton()->y(), box.continueButton()->y());
    EXPECT_TRUE(box.abortButton()->isDefault());
    EXPECT_EQ(box.textLabel()->text(), QStringLiteral("PA:Illegal Parameter"));
    testing_support::expectTextFits(&box);
    box.close();

    // Enter and Escape stop the plot, as "中止" does; "続ける" goes on.
    answerBox([](garvine::CommandErrorBox* b) { QTest::keyClick(b, Qt::Key_Return); });
    EXPECT_TRUE(garvine::CommandErrorBox::askAbort(QStringLiteral("x")));
    answerBox([](garvine::CommandErrorBox* b) { QTest::keyClick(b, Qt::Key_Escape); });
    EXPECT_TRUE(garvine::CommandErrorBox::askAbort(QStringLiteral("x")));
    answerBox([](garvine::CommandErrorBox* b) {
        QTest::mouseClick(b->continueButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(garvine::CommandErrorBox::askAbort(QStringLiteral("x")));
}

// The longest report the interpreter gives (79 characters) widens the box; its buttons stay
// side by side in the middle.
TEST(CommandErrorBox, TheLongestReportFitsWhole) {
    ensureGarvineApp();
    const QString longest = QStringLiteral("WG:") + QString(76, QLatin1Char('W'));
    garvine::CommandErrorBox box(longest);
    box.show();
    testing_support::expectTextFits(&box);
    const int left = box.abortButton()->x();
    const int right = box.width() - box.continueButton()->geometry().right() - 1;
    EXPECT_NEAR(left, right, 2);
}

TEST(GarvineWindows, PenWidthAndProgressTextsFit) {
    ensureGarvineApp();
    garvine::PenWidthDialog pens(1082);
    pens.show();
    testing_support::expectTextFits(&pens);
    for (const QString& text :
         {garvine::printProgressStartText(), QStringLiteral("ドライバの返事を待っています．")}) {
        QProgressDialog progress;
        progress.setWindowTitle(QStringLiteral("印刷準備中"));
        progress.setLabelText(text);
        progress.setCancelButtonText(QStringLiteral("中止"));
        progress.show();
        testing_support::expectTextFits(&progress);
    }
    // The box opens saying how to cancel, in Japanese.
    const QString start = garvine::printProgressStartText();
    EXPECT_FALSE(std::any_of(start.begin(), start.end(), [](QChar c) {
        return c.unicode() < 0x80 && c.isLetter();
    })) << start.toStdString();
}

}  // namespace
