// The printed fittings list read back from PDF: n lines of rows on one page, n + 1 on two with
// the header again; a row pushed onto a second line takes that line from the page.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

#include "schedule_fixture.h"
#include "schedules/list_printing.h"

using namespace brak;

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pageCount(const QString& pdf) {
    QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = re.match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pageText(const QString& pdf, int page) {
    const QString n = QString::number(page);
    return run(QStringLiteral("pdftotext"), {"-f", n, "-l", n, "-layout", pdf, "-"});
}

std::array<std::string, 9> row(int number, const std::string& name = "2枚引違",
                               const std::string& accessories = "網戸 ") {
    return {"1",        std::to_string(number),
            "2枚引違",  "外部",
            name,       "1,820mm",
            "2,000mm",  "1,800mm",
            accessories};
}

struct PdfPrinter {
    QTemporaryDir dir;
    QString pdf = dir.filePath("list.pdf");
    QPrinter printer{QPrinter::HighResolution};
    PdfPrinter() {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    int lines() { return listPageMetrics(printer, listPrintFont()).linesPerPage; }
    int print(const FittingsGrid& g) {
        return printFittingsList(printer, g, "TEST1", "12-17-2026");
    }
};

}  // namespace

TEST(ListPrinting, NRowsFillOnePageAndOneMoreStartsASecondWithItsHeader) {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler absent";
    schedules_test::ensureApplication();
    for (int extra : {0, 1}) {
        PdfPrinter p;
        const int n = p.lines();
        ASSERT_GT(n, 10);
        FittingsGrid g;
        for (int i = 1; i <= n + extra; ++i) g.rows.push_back(row(i));
        EXPECT_EQ(p.print(g), 1 + extra);
        EXPECT_EQ(pageCount(p.pdf), 1 + extra);
        const QString first = pageText(p.pdf, 1);
        EXPECT_TRUE(first.contains(QStringLiteral("<<< 建具設定リスト >>>")))
            << first.toStdString();
        EXPECT_TRUE(first.contains(QStringLiteral("ﾌｧｲﾙ名[TEST1]")));
        EXPECT_TRUE(first.contains(QStringLiteral("12-17-2026")));
        EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("Page\\s+1"))));
        EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("付\\s+属\\s+品"))));
        if (extra) {
            const QString second = pageText(p.pdf, 2);
            EXPECT_TRUE(second.contains(QStringLiteral("<<< 建具設定リスト >>>")));
            EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("Page\\s+2"))));
            EXPECT_TRUE(second.contains(
                QRegularExpression(QString::number(n + 1) + QStringLiteral("\\s+2枚引違"))))
                << second.toStdString();
        }
    }
}

TEST(ListPrinting, ARowPushedOntoASecondLineTakesItFromThePage) {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler absent";
    schedules_test::ensureApplication();
    // The name and the accessories are too wide for the page together: the name wraps onto the
    // row's second line.
    const std::string longName = "玄関ドア両開き親子ドア型片開き袖付";
    for (int rows : {0, 1}) {
        PdfPrinter p;
        const int n = p.lines();
        FittingsGrid g;
        g.rows.push_back(row(1, longName, "網戸 面格子 手摺り ｼｬｯﾀｰ雨戸"));
        for (int i = 2; i <= n - 1 + rows; ++i) g.rows.push_back(row(i));
        EXPECT_EQ(p.print(g), 1 + rows) << "rows after the long one: " << n - 2 + rows;
        EXPECT_EQ(pageCount(p.pdf), 1 + rows);
    }
}

TEST(ListPrinting, AnEmptyListPrintsItsHeaderPage) {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler absent";
    schedules_test::ensureApplication();
    PdfPrinter p;
    EXPECT_EQ(p.print(FittingsGrid{}), 1);
    EXPECT_EQ(pageCount(p.pdf), 1);
}

// As Japanese dates are written: year, month, day.
TEST(ListPrinting, TheDateIsYearMonthDay) {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 7;
    tm.tm_hour = 12;
    EXPECT_EQ(listDate(std::chrono::system_clock::from_time_t(std::mktime(&tm))), "2026/12/07");
}

// At the printer font, in every unit, no column rule runs through a caption or a text, and
// every text stands inside the table; a page too narrow for the texts wraps the name and the
// accessories onto more lines of their row rather than letting a rule cross them.
TEST(ListPrinting, NoRuleCrossesAText) {
    schedules_test::ensureApplication();
    PdfPrinter p;
    const QFont font = listPrintFont();
    const QFontMetricsF fm(font, &p.printer);
    const ListPageMetrics m = listPageMetrics(p.printer, font);
    const double page = std::floor(p.printer.width() / m.column);
    const std::vector<std::array<std::string, 9>> rows = {
        {"1", "1", "出窓2枚引違", "外部", "掃出し窓", "1,820mm", "2,000mm", "1,800mm",
         "網戸 面格子 手摺り 連結雨戸"},
        {"1", "12", "ﾌｨｯｸｽ", "内部", "2枚引違", "910mm", "900mm", "mm", ""},
        {"2", "3", "両開ドア", "未定", "", "6.0尺", "尺", "尺", "網戸 "},
        {"2", "104", "片引戸", "外部", "玄関袖", "1.820ｍ", "2.000ｍ", "1.800ｍ", "雨戸"},
    };
    auto check = [&](const ListTableLayout& l, double pageColumns) {
        EXPECT_LE(l.width, pageColumns + 1e-9);
        auto inside = [&](const ListTableLayout::Text& t) {
            EXPECT_GE(t.column, l.rules.front()) << t.text.toStdString();
            EXPECT_LE(t.column + t.width, l.rules.back() + 1e-9) << t.text.toStdString();
            for (double r : l.rules)
                EXPECT_FALSE(r > t.column + 1e-9 && r < t.column + t.width - 1e-9)
                    << "a rule at " << r << " runs through " << t.text.toStdString();
        };
        for (const auto& t : l.captions) inside(t);
        for (const auto& row : l.rows)
            for (const auto& t : row.texts) inside(t);
    };
    const ListTableLayout wide = listTableLayout(fm, m.column, page, rows);
    ASSERT_EQ(wide.rules.size(), 10u);
    check(wide, page);
    for (const auto& row : wide.rows) EXPECT_EQ(row.lines, 1);
    // The captions, 付  属  品 among them, inside the table.
    ASSERT_EQ(wide.captions.size(), 9u);
    EXPECT_EQ(wide.captions[8].text, QStringLiteral("付  属  品"));
    // A page of 100 columns: the long name and accessories wrap.
    auto narrowRows = rows;
    narrowRows[0][4] = "玄関ドア両開き親子ドア型片開き袖付";
    const ListTableLayout narrow = listTableLayout(fm, m.column, 100, narrowRows);
    check(narrow, 100);
    EXPECT_GT(narrow.rows[0].lines, 1);
}
