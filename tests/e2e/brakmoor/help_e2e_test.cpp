// The help in the real program: ヘルプ › 操作・機能説明 shows the help pages installed with the
// programs (a first start copies them into the program folder) in the program's own help window,
// with no web browser needed; its links lead through the pages, back and forth, and a link to the
// outside goes to the desktop. The home-page item says where its address is set while none is.
// The pages themselves: every link and picture of every page is there, each mode has its page,
// and the settings page names the serial devices.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>

#include <filesystem>
#include <set>

#include "common/ui/help_window.h"
#include "core/commands.h"
#include "program_fixture.h"

namespace fs = std::filesystem;

namespace {

QString page(const fs::path& p) {
    QFile f(QString::fromStdString(p.string()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST(HelpRoad, TheHelpShowsInTheProgramsOwnWindowAndTheHomePageItemSaysWhatIsMissing) {
    e2e::Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window && p.exposed);
    p.choose("Hmenu1");
    EXPECT_TRUE(p.f.desktop.opened.empty());  // no browser is asked
    auto* help = p.window->findChild<vb::HelpWindow*>();
    ASSERT_TRUE(help);
    ASSERT_TRUE(help->isVisible());
    QTextBrowser* b = help->browser();
    EXPECT_TRUE(fs::equivalent(b->source().toLocalFile().toStdString(),
                               p.appDir + "help/Morvanepro/index.html"));
    EXPECT_FALSE(b->toPlainText().isEmpty());
    EXPECT_FALSE(help->backButton()->isEnabled());
    EXPECT_TRUE(p.f.messages.shown.empty());

    // A link to another page opens it here; 戻る and 目次 lead back.
    emit b->anchorClicked(QUrl(QStringLiteral("hajimeni.html")));
    EXPECT_TRUE(b->source().toLocalFile().endsWith(QStringLiteral("Morvanepro/hajimeni.html")));
    EXPECT_TRUE(b->toPlainText().contains(QStringLiteral("環境設定")));
    EXPECT_EQ(help->windowTitle(), b->documentTitle());
    ASSERT_TRUE(help->backButton()->isEnabled());
    QTest::mouseClick(help->backButton(), Qt::LeftButton);
    EXPECT_TRUE(b->source().toLocalFile().endsWith(QStringLiteral("Morvanepro/index.html")));
    emit b->anchorClicked(QUrl(QStringLiteral("heya.html")));
    QTest::mouseClick(help->contentsButton(), Qt::LeftButton);
    EXPECT_TRUE(b->source().toLocalFile().endsWith(QStringLiteral("Morvanepro/index.html")));
    // A page that is not there changes nothing; a web address goes to the desktop.
    emit b->anchorClicked(QUrl(QStringLiteral("nosuchpage.html")));
    EXPECT_TRUE(b->source().toLocalFile().endsWith(QStringLiteral("Morvanepro/index.html")));
    EXPECT_TRUE(p.f.desktop.opened.empty());
    emit b->anchorClicked(QUrl(QStringLiteral("https://example.org/")));
    ASSERT_EQ(p.f.desktop.opened.size(), 1u);
    EXPECT_EQ(p.f.desktop.opened[0], "https://example.org/");
    // Asked again, the one window comes to the front.
    help->hide();
    p.choose("Hmenu1");
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(p.window->findChildren<vb::HelpWindow*>().size(), 1);

    p.choose("Hmenu3");  // no HomePage.txt
    EXPECT_EQ(p.f.desktop.opened.size(), 1u);
    ASSERT_EQ(p.f.messages.shown.size(), 1u);
    // The file is named by its whole path: the program folder is hidden in the home.
    EXPECT_EQ(p.f.messages.shown[0].text, brak::noHomePageMessage(p.app.s.AppDir));
    EXPECT_NE(p.f.messages.shown[0].text.find(p.appDir + "HomePage.txt"), std::string::npos);
}

TEST(HelpPages, EveryLinkAndPictureIsThereAndEachModeHasItsPage) {
    const fs::path help = fs::path(SUITE_RESOURCES_DIR) / "help";
    ASSERT_TRUE(fs::is_regular_file(help / "Morvanepro" / "index.html"));
    ASSERT_TRUE(fs::is_regular_file(help / "Vrol" / "index.html"));  // Pennwyl's
    static const QRegularExpression target(QStringLiteral("(?:href|src)=\"([^\"#:]+)"));
    int pages = 0;
    for (const auto& e : fs::recursive_directory_iterator(help)) {
        if (e.path().extension() != ".html") continue;
        ++pages;
        const QString text = page(e.path());
        EXPECT_TRUE(text.contains(QStringLiteral("<meta charset=\"utf-8\">"))) << e.path();
        for (auto it = target.globalMatch(text); it.hasNext();) {
            const fs::path to = e.path().parent_path() / it.next().captured(1).toStdString();
            EXPECT_TRUE(fs::exists(to)) << e.path() << " names " << to;
        }
    }
    EXPECT_GE(pages, 2);
    // The contents page leads to the first steps and to a page of each mode.
    const QString index = page(help / "Morvanepro" / "index.html");
    for (const char* mode : {"hajimeni", "heya", "heimen", "tategu", "kigou", "yane", "ritsumen",
                             "shousai", "cg", "shutsuryoku"})
        EXPECT_TRUE(index.contains(QStringLiteral("href=\"%1.html\"").arg(mode))) << mode;
    const QString first = page(help / "Morvanepro" / "hajimeni.html");
    for (const char* name :
         {"環境設定", "ファイル名設定", "/dev/ttyS0", "/dev/ttyS3", "BRAKMOOR_PORT_COM1"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(name))) << name;
}
