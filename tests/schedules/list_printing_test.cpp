// The printed fittings list read back from PDF: n lines of rows on one page, n + 1 on two with
// the header again; a row pushed onto a second line takes that line from the page.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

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

std::array<std::string, 9> row(int number, const std::string& name = "2枚引違") {
    return {
        "1",    std::to_string(number), "2枚引違", "外部", name, "1,820mm", "2,000mm", "1,800mm",
        "網戸 "};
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
    // The name runs past the width's column, so the width goes onto the row's second line.
    const std::string longName = "玄関ドア両開き親子ドア型";
    for (int rows : {0, 1}) {
        PdfPrinter p;
        const int n = p.lines();
        FittingsGrid g;
        g.rows.push_back(row(1, longName));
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

TEST(ListPrinting, TheDateIsMonthDayYear) {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 7;
    tm.tm_hour = 12;
    EXPECT_EQ(listDate(std::chrono::system_clock::from_time_t(std::mktime(&tm))), "12-07-2026");
}
