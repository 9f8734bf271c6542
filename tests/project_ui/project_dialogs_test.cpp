// The project dialogs along their main roads, driven offscreen with mouse and key events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "common/cp932.h"
#include "common/files.h"
#include "common/ui/path_text.h"
#include "common/ui/text_room.h"
#include "project/set_index.h"
#include "project/ui/form_data.h"
#include "project/ui/form_file.h"
#include "project/ui/form_kihon.h"
#include "project/ui/form_prset.h"
#include "project_fixture.h"

using namespace brak;
using namespace brak::ui;
using namespace project_test;

namespace {

QApplication& qapp() {
    static int argc = 1;
    static char name[] = "test_project_ui";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the application outlives every test and Qt's own exit handling.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

template <class W>
void showActive(W& w) {
    qapp();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
}

void writeIndex(const std::string& folder, std::initializer_list<const char*> names) {
    std::string out;
    int i = 0;
    for (const char* n : names) {
        IdxEntry e;
        e.used = '1';
        e.name = (std::string(n) + "      ").substr(0, 6);
        e.module = 1900;
        e.date = "260101";
        out += e.bytes();
        ++i;
    }
    for (; i < 6; ++i) out += IdxEntry{}.bytes();
    out.append(4, '\0');
    spit(fs::path(folder) / "MPLNDAT.IDX", out);
}

TEST(ProjectDialogs, FileSelectionChoosesTheClickedSet) {
    qapp();
    World w;
    w.s.FileName.clear();
    writeIndex(w.dataDir, {"HOUSE", "VILLA"});
    FormFile f(w.app, nullptr);
    showActive(f);
    EXPECT_EQ(f.countLabel()->text(), "2");
    EXPECT_EQ(f.nameCell(1)->text(), "VILLA ");
    QTest::mouseClick(f.nameCell(1), Qt::LeftButton);
    QTest::mouseClick(f.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.outcome(), SetSelection::Outcome::Chosen);
    EXPECT_EQ(w.s.FileName, "VILLA");
    EXPECT_EQ(w.s.ModuleMm, 1900);
    EXPECT_TRUE(w.app.main.visible["Picture3"]);

    // Typing another folder lists it at once.
    FormFile g(w.app, nullptr);
    showActive(g);
    g.folderText()->setText(QString::fromStdString(w.appDir));
    EXPECT_EQ(g.countLabel()->text(), "");
    EXPECT_EQ(g.nameCell(0)->text(), "");
}

// With no set chosen, 中止, Esc and the close box each leave ファイル選択 for the main window,
// where what needs a set stays disabled, as after the start.
TEST(ProjectDialogs, FileSelectionIsLeftWithoutASetByCancelEscOrTheCloseBox) {
    qapp();
    World w;
    w.s.FileName.clear();
    writeIndex(w.dataDir, {"HOUSE"});
    const std::vector<std::function<void(FormFile&)>> ways = {
        [](FormFile& f) {
            QTest::mouseClick(f.findChild<QPushButton*>("Command5"), Qt::LeftButton);
        },
        [](FormFile& f) { QTest::keyClick(&f, Qt::Key_Escape); },
        [](FormFile& f) { f.close(); },
    };
    for (size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        FormFile f(w.app, nullptr);
        showActive(f);
        w.t.fakes.messages.shown.clear();
        ways[i](f);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.outcome(), SetSelection::Outcome::Cancelled);
        EXPECT_TRUE(w.t.fakes.messages.shown.empty());
        EXPECT_TRUE(w.s.FileName.empty());
        EXPECT_FALSE(w.app.main.isEnabled("Fmenu2"));
        EXPECT_FALSE(w.app.main.isEnabled("Command1(1)"));
        EXPECT_TRUE(w.app.main.visible["Picture3"]);
    }
}

// Typing a folder path shows no box on the way; a folder that cannot be listed is told about
// once, on Enter or on leaving the box, and the list of a folder typed whole is shown.
TEST(ProjectDialogs, FileSelectionTellsOfATypedFolderOnceWhenTheTypingIsDone) {
    qapp();
    World w;
    writeIndex(w.dataDir, {"HOUSE"});
    FormFile f(w.app, nullptr);
    showActive(f);
    auto& messages = w.t.fakes.messages;
    QLineEdit* box = f.folderText();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromStdString(w.dataDir + "nothing/"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(f.countLabel()->text(), "");
    messages.answers = {vb::Answer::Ok};
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("76"), std::string::npos);
    // Leaving the box after Enter tells nothing new.
    f.findChild<QPushButton*>("Command3")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(w.s.EnvSetting(1), w.dataDir);

    // Back to the data folder, letter by letter: listed, nothing told on leaving.
    box->setFocus();
    for (int i = 0; i < 8; ++i) QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text().toStdString(), w.dataDir);
    EXPECT_EQ(f.countLabel()->text(), "1");
    f.findChild<QPushButton*>("Command3")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(messages.shown.size(), 1u);

    // Another folder typed whole: its sets are listed and the folder list opens it too.
    const std::string other = w.appDir + "OTHER/";
    fs::create_directories(other);
    writeIndex(other, {"VILLA", "HOUSE"});
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromStdString(other));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(f.countLabel()->text(), "2");
    EXPECT_EQ(f.folderList()->path().toStdString(), other);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(ProjectDialogs, NewSetSettingsTakeANameAndRefuseABadModule) {
    qapp();
    World w;
    w.s.FileName.clear();
    // The data folder box shows a data folder as deep as a user's usual one whole, with the
    // whole path as its tip. The box takes its room from the folder the settings name, so the
    // folder is named here whatever folder the test itself runs in.
    const QString shown = QStringLiteral("/home/sekkei/Brakmoor/DATA");
    w.s.EnvSetting(1) = shown.toStdString() + "/";
    FormKihon k(w.app, nullptr);
    showActive(k);
    EXPECT_EQ(k.folderField()->text(), shown);
    EXPECT_GE(k.folderField()->width(), vb::widthToShow(k.folderField(), shown));
    EXPECT_EQ(k.folderField()->toolTip(), shown);
    k.nameField()->setFocus();
    EXPECT_EQ(w.app.main.Msg, "ﾌｧｲﾙ名を半角で６文字以内で入れて下さい。");
    QTest::keyClicks(k.nameField(), "ab.\\1");
    EXPECT_EQ(k.nameField()->text(), "AB1");
    k.moduleField()->setFocus();
    k.moduleField()->selectAll();
    QTest::keyClicks(k.moduleField(), "17-99");
    EXPECT_EQ(k.moduleField()->text(), "1799");
    k.eaveField(0)->setFocus();
    EXPECT_EQ(w.t.fakes.messages.beeps, 1);
    EXPECT_EQ(k.moduleField()->text(), "1820");
    QTest::qWait(10);
    EXPECT_TRUE(k.moduleField()->hasFocus());
    k.floorsList()->setCurrentIndex(1);
    emit k.floorsList()->activated(1);
    EXPECT_FALSE(k.eaveField(2)->isEnabled());
    k.folderField()->setText(QString::fromStdString(w.dataDir));
    QTest::mouseClick(k.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_EQ(k.result(), QDialog::Accepted);
    EXPECT_EQ(w.s.FileName, "AB1");
    EXPECT_EQ(w.s.PlanSetting(9), 2);
    EXPECT_EQ(w.s.EnvSetting(1), w.dataDir);
    EXPECT_TRUE(w.app.main.isEnabled("Fmenu2"));
    EXPECT_EQ(k.folderField()->toolTip().toStdString(), w.dataDir);

    // Esc is 中止: nothing is kept, with the focus in a field too.
    w.s.FileName.clear();
    FormKihon again(w.app, nullptr);
    showActive(again);
    QTest::keyClicks(again.nameField(), "XY");
    EXPECT_EQ(w.app.main.Msg, "ﾌｧｲﾙ名を半角で６文字以内で入れて下さい。");
    QTest::keyClick(again.nameField(), Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(w.app.main.Msg, "");  // the box's instruction goes with the dialog
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_TRUE(w.s.FileName.empty());
    EXPECT_FALSE(w.app.main.isEnabled("Fmenu2"));
}

TEST(ProjectDialogs, EnvironmentSettingsWriteFourteenItems) {
    qapp();
    World w;
    FormPRset p(w.app, nullptr);
    bool closed = false;
    p.onClosed = [&] { closed = true; };
    showActive(p);
    EXPECT_TRUE(p.cancelButton()->isVisible());  // on the first run too
    EXPECT_EQ(vb::shownPath(p.folderText(0)).toStdString(), vb::userWorkFolder());
    EXPECT_FALSE(p.serialFrame()->isVisible());
    EXPECT_FALSE(p.plotterList(0)->isEnabled());  // プリンタ greys the port
    p.plotterList(1)->setCurrentIndex(0);         // HP-GL
    p.plotterList(0)->setCurrentIndex(3);         // COM4
    EXPECT_TRUE(p.serialFrame()->isVisible());
    p.plotterList(0)->setCurrentIndex(5);  // LPT2
    EXPECT_FALSE(p.serialFrame()->isVisible());
    QTest::keyClicks(p.folderText(1), "typed");  // folder boxes take no typing
    EXPECT_EQ(vb::shownPath(p.folderText(1)).toStdString(), vb::userWorkFolder());
    // A folder deeper than its box shows its start and its own name, the middle left out, and
    // the whole path as the box's tip; the whole path is what is stored.
    const QString deep = QString::fromStdString(w.appDir) +
                         QStringLiteral("図面の保存場所の長い名前/二つ目の深いフォルダ/DATA/");
    ASSERT_TRUE(QDir().mkpath(deep));
    QTest::mouseClick(p.option(2), Qt::LeftButton);
    ASSERT_TRUE(p.folderList()->setPath(deep));
    emit p.folderList()->released();
    QLineEdit* box = p.folderText(2);
    EXPECT_EQ(vb::shownPath(box), deep);
    EXPECT_EQ(box->toolTip(), deep);
    EXPECT_TRUE(box->text().startsWith(deep.left(4))) << box->text().toStdString();
    EXPECT_TRUE(box->text().endsWith(QStringLiteral("DATA/"))) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QChar(0x2026)));
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), box->width());
    QTest::keyClick(p.plotterList(4), Qt::Key_Return);  // Enter is 設定
    EXPECT_TRUE(closed);
    EXPECT_EQ(p.result(), QDialog::Accepted);
    std::string bytes = slurp(fs::path(w.appDir) / "Muprset.isu");
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 14);
    EXPECT_EQ(bytes.substr(0, bytes.find('\r')), "\"" + vb::toCp932(vb::userWorkFolder()) + "\"");
    EXPECT_NE(bytes.find("\"LPT2\"\r\n\"HP-GL\""), std::string::npos);
    EXPECT_NE(bytes.find("\"" + vb::toCp932(deep.toStdString()) + "\""), std::string::npos);
    EXPECT_EQ(w.s.EnvSetting(1), vb::userWorkFolder());
}

// 関連付け starts the converter of the program folder; without it the button is off.
TEST(ProjectDialogs, TheAssociationButtonIsOnlyOnWithItsConverter) {
    qapp();
    World w;
    {
        FormPRset p(w.app, nullptr);
        showActive(p);
        QPushButton* assoc = p.findChild<QPushButton*>("Command3");
        ASSERT_TRUE(assoc);
        EXPECT_FALSE(assoc->isEnabled());
    }
    spit(fs::path(w.appDir) / "Kestrom.EXE", "#!");
    FormPRset p(w.app, nullptr);
    showActive(p);
    QPushButton* assoc = p.findChild<QPushButton*>("Command3");
    ASSERT_TRUE(assoc->isEnabled());
    QTest::mouseClick(assoc, Qt::LeftButton);
    EXPECT_TRUE(w.t.fakes.messages.shown.empty());
    ASSERT_EQ(w.t.fakes.processes.starts.size(), 1u);
    EXPECT_TRUE(p.isVisible());
}

TEST(ProjectDialogs, BackupCopiesTheDataFolder) {
    qapp();
    World w;
    spit(fs::path(w.dataDir) / "A.M1", "plan");
    FormData d(w.app, nullptr);
    showActive(d);
    // Proposed beside the data folder, not in the hidden program folder.
    const fs::path backup = fs::path(w.appDir) / "DATA3-Backup";
    EXPECT_EQ(vb::shownPath(d.backupLabel()).toStdString(), backup.string() + "/");
    EXPECT_TRUE(fs::is_directory(backup));
    QTest::mouseClick(d.option(1), Qt::LeftButton);
    EXPECT_EQ(d.startButton()->text(), "復元を開始");
    QTest::mouseClick(d.option(0), Qt::LeftButton);
    EXPECT_EQ(d.startButton()->text(), "保存の開始");
    w.t.fakes.messages.answers = {vb::Answer::No};
    QTest::mouseClick(d.startButton(), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(fs::exists(backup / "A.M1"));
    w.t.fakes.messages.answers = {vb::Answer::Yes};
    QTest::mouseClick(d.startButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(slurp(backup / "A.M1"), "plan");
    const auto& shown = w.t.fakes.messages.shown;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, "図面データをバックアップ保存場所に保存しますか？");
    // The user is told where the copy went.
    EXPECT_EQ(shown[2].text, "図面データを次のフォルダに保存しました｡\n" + backup.string() + "/");
    EXPECT_EQ(shown[2].buttons, vb::Buttons::Ok);
}

}  // namespace

// The module default: a value outside 1800 to 2010 beeps and shows the module in force again;
// one inside becomes the module.
TEST(ProjectDialogs, EnvironmentModuleFieldRefusesAValueOutOfRange) {
    qapp();
    World w;
    w.s.ModuleMm = 1850;
    FormPRset p(w.app, nullptr);
    showActive(p);
    for (const char* typed : {"2500", ""}) {
        p.moduleField()->setFocus();
        p.moduleField()->clear();
        QTest::keyClicks(p.moduleField(), typed);
        p.plotterList(1)->setFocus();
        EXPECT_EQ(w.s.ModuleMm, 1850) << typed;
        EXPECT_EQ(p.moduleField()->text(), "1850") << typed;
    }
    EXPECT_EQ(w.t.fakes.messages.beeps, 2);
    p.moduleField()->setFocus();
    p.moduleField()->clear();
    QTest::keyClicks(p.moduleField(), "19x10");
    p.plotterList(1)->setFocus();
    EXPECT_EQ(w.s.ModuleMm, 1910);
    EXPECT_EQ(w.t.fakes.messages.beeps, 2);
}
