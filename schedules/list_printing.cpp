// The printed fittings list.
#include "schedules/list_printing.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "common/fonts.h"
#include "common/ui/qt_text.h"
#include "common/vb_format.h"

namespace brak {

namespace {

// Where each item of a line starts: print column c (from 1) of line `line`.
struct PlacedText {
    int line;
    double column;
    QString text;
};

// Places items on print lines the way tabulated printing does: an item at column c starts
// there, or at column c of the next line when the line has already passed c.
class LineLayout {
  public:
    LineLayout(const QFontMetricsF& fm, double column) : fm_(fm), column_(column) {}

    void at(double c, const QString& text) {
        if (col_ > c) ++line_;
        col_ = c;
        put(text);
    }
    // Directly after what was placed last.
    void after(const QString& text) { put(text); }

    int lines() const { return line_ + 1; }
    const std::vector<PlacedText>& items() const { return items_; }

  private:
    void put(const QString& text) {
        items_.push_back({line_, col_, text});
        col_ += fm_.horizontalAdvance(text) / column_;
    }
    const QFontMetricsF& fm_;
    double column_;
    int line_ = 0;
    double col_ = 1;
    std::vector<PlacedText> items_;
};

using vb::q;

int textLength(const std::string& s) {
    return static_cast<int>(q(s).size());
}

LineLayout rowLayout(const QFontMetricsF& fm, double column, const std::array<std::string, 9>& c) {
    LineLayout l(fm, column);
    const QString floor = q(c[0]);
    l.at(1, QStringLiteral("  ") + (floor.isEmpty() ? QString() : floor.right(1)));
    l.at(8 - textLength(c[1]), q(c[1]));
    l.after(QStringLiteral("  ") + q(c[2]));
    l.at(26, q(c[3]));
    l.at(32, q(c[4]));
    l.at(60 - textLength(c[5]), q(c[5]));
    l.at(72 - textLength(c[6]), q(c[6]));
    l.at(84 - textLength(c[7]), q(c[7]));
    l.at(90, q(c[8]));
    return l;
}

class ListPrinter {
  public:
    ListPrinter(QPagedPaintDevice& device, QPainter& p, const QFont& font, const std::string& name,
                const std::string& date)
        : device_(device), p_(p), font_(font), fm_(font, &device), name_(name), date_(date) {
        m_ = listPageMetrics(device, font);
        p_.setFont(font_);
        p_.setPen(QPen(Qt::black, 0));
    }

    void row(const std::array<std::string, 9>& cells) {
        LineLayout l = rowLayout(fm_, m_.column, cells);
        if (used_ > 0 && used_ + l.lines() > m_.linesPerPage) endPage();
        if (!headerDone_) header();
        for (const PlacedText& t : l.items()) text(6 + used_ + t.line, t.column, t.text);
        used_ += l.lines();
        rowEnds_.push_back(used_);
        if (used_ >= m_.linesPerPage) endPage();
    }

    // The last page's rules; a list without rows still prints its header and captions.
    int finish() {
        if (!headerDone_ && pages_ == 0) header();
        if (headerDone_) endPage();
        return pages_;
    }

  private:
    double y(int line) const { return line * m_.h; }

    void text(int line, double column, const QString& t) {
        p_.drawText(QPointF((column - 1) * m_.column, y(line) + fm_.ascent()), t);
    }

    void header() {
        // The page after a full one is started only when something goes on it.
        if (pendingNewPage_) device_.newPage();
        pendingNewPage_ = false;
        QFont big = font_;
        big.setPointSizeF(font_.pointSizeF() * 2);
        p_.setFont(big);
        const QFontMetricsF bigFm(big, &device_);
        p_.drawText(QPointF(0, y(2) - bigFm.descent()),
                    QStringLiteral("     <<< 建具設定リスト >>>"));
        p_.setFont(font_);
        LineLayout fileLine(fm_, m_.column);
        fileLine.at(1, QStringLiteral("ﾌｧｲﾙ名[") + q(name_) + QStringLiteral("] "));
        fileLine.at(90, q(date_));
        for (const PlacedText& t : fileLine.items()) text(2 + t.line, t.column, t.text);
        text(3, 95, QStringLiteral("Page ") + q(vb::Str(page_)) + QStringLiteral(" "));
        LineLayout captions(fm_, m_.column);
        captions.at(1, QStringLiteral(" 階  No    種    類"));
        captions.at(26, QStringLiteral("分類"));
        captions.at(32, QStringLiteral(" 名    称"));
        captions.at(54, QStringLiteral("建具巾"));
        captions.at(66, QStringLiteral("建具高"));
        captions.at(78, QStringLiteral("内法高"));
        captions.at(94, QStringLiteral("付  属  品"));
        for (const PlacedText& t : captions.items()) text(5 + t.line, t.column, t.text);
        headerDone_ = true;
        ++page_;
    }

    void rules() {
        const double right = 51 * m_.w;
        p_.drawLine(QPointF(0, y(5)), QPointF(right, y(5)));
        p_.drawLine(QPointF(0, y(6)), QPointF(right, y(6)));
        for (int end : rowEnds_) p_.drawLine(QPointF(0, y(6 + end)), QPointF(right, y(6 + end)));
        for (double x : {0.0, 1.5, 3.5, 10.5, 13.5, 22.5, 28.0, 33.0, 38.0, 51.0})
            p_.drawLine(QPointF(x * m_.w, y(5)), QPointF(x * m_.w, y(6 + used_)));
    }

    void endPage() {
        rules();
        ++pages_;
        used_ = 0;
        rowEnds_.clear();
        headerDone_ = false;
        pendingNewPage_ = true;
    }

    QPagedPaintDevice& device_;
    QPainter& p_;
    QFont font_;
    QFontMetricsF fm_;
    std::string name_, date_;
    ListPageMetrics m_;
    int page_ = 1, pages_ = 0, used_ = 0;
    std::vector<int> rowEnds_;
    bool headerDone_ = false, pendingNewPage_ = false;
};

}  // namespace

QFont listPrintFont() {
    QFont f(vb::fontFamilyFor(QStringLiteral("ＭＳ ゴシック")));
    f.setPointSizeF(10);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

ListPageMetrics listPageMetrics(QPaintDevice& device, const QFont& font) {
    const QFontMetricsF fm(font, &device);
    ListPageMetrics m;
    m.h = fm.height();
    m.w = fm.horizontalAdvance(QStringLiteral("あ"));
    m.column = fm.horizontalAdvance(QLatin1Char('0'));
    m.linesPerPage = static_cast<int>(std::floor(device.height() / m.h)) - 9;
    return m;
}

std::string listDate(std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%m-%d-%Y", &tm);
    return buf;
}

int printFittingsList(QPagedPaintDevice& device, const FittingsGrid& grid,
                      const std::string& setName, const std::string& date, const QFont& font) {
    QPainter p;
    if (!p.begin(&device)) return 0;
    ListPrinter printer(device, p, font, setName, date);
    for (const auto& cells : grid.rows) printer.row(cells);
    const int pages = printer.finish();
    if (!p.end()) return 0;
    return pages;
}

}  // namespace brak
