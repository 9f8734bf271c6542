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

using vb::q;

// The nine columns: caption, alignment, and the least width in print columns (the widths the
// list is designed with, so that a short list keeps its look).
struct ColumnSpec {
    const char* caption;
    Qt::Alignment align;
    int least;
};
constexpr ColumnSpec kColumns[9] = {
    {"階", Qt::AlignHCenter, 4},       {"No", Qt::AlignRight, 4},
    {"種    類", Qt::AlignLeft, 14},   {"分類", Qt::AlignHCenter, 6},
    {"名    称", Qt::AlignLeft, 16},   {"建具巾", Qt::AlignRight, 10},
    {"建具高", Qt::AlignRight, 10},    {"内法高", Qt::AlignRight, 10},
    {"付  属  品", Qt::AlignLeft, 16},
};
// The columns that give up width, wrapping their texts, when the page is too narrow.
constexpr int kNameColumn = 4, kAccessoryColumn = 8;

// The text of a cell as printed: the floor column prints the floor's last character.
QString cellText(const std::array<std::string, 9>& cells, int c) {
    const QString t = q(cells[static_cast<size_t>(c)]);
    return c == 0 && !t.isEmpty() ? t.right(1) : t;
}

// Cuts a text into pieces no wider than `room` print columns, a character at a time.
QStringList wrapped(const QFontMetricsF& fm, double column, const QString& text, double room) {
    QStringList lines;
    QString line;
    for (const QChar ch : text) {
        if (!line.isEmpty() && fm.horizontalAdvance(line + ch) / column > room) {
            lines << line;
            line.clear();
        }
        line += ch;
    }
    if (!line.isEmpty() || lines.isEmpty()) lines << line;
    return lines;
}

}  // namespace

ListTableLayout listTableLayout(const QFontMetricsF& fm, double column, double pageColumns,
                                const std::vector<std::array<std::string, 9>>& rows) {
    auto widthOf = [&](const QString& t) { return fm.horizontalAdvance(t) / column; };
    ListTableLayout l;
    // Each column as wide as its widest text, a column of room each side.
    std::array<double, 9> width{};
    for (int c = 0; c < 9; ++c) {
        double w = std::max<double>(kColumns[c].least, widthOf(q(kColumns[c].caption)) + 2);
        for (const auto& r : rows) w = std::max(w, std::ceil(widthOf(cellText(r, c))) + 2);
        width[static_cast<size_t>(c)] = w;
    }
    // Too wide for the page: the name and the accessories give up width, down to their least.
    double total = 0;
    for (double w : width) total += w;
    for (int c : {kAccessoryColumn, kNameColumn}) {
        const double over = total - pageColumns;
        if (over <= 0) break;
        const double give = std::min(over, width[static_cast<size_t>(c)] - kColumns[c].least);
        width[static_cast<size_t>(c)] -= give;
        total -= give;
    }
    double x = 0;
    l.rules.push_back(0);
    for (double w : width) {
        x += w;
        l.rules.push_back(x);
    }
    l.width = x;
    auto place = [&](int c, const QString& text, int line,
                     std::vector<ListTableLayout::Text>& out) {
        const double left = l.rules[static_cast<size_t>(c)] + 1;
        const double room = l.rules[static_cast<size_t>(c) + 1] - 1 - left;
        const double w = widthOf(text);
        double at = left;
        if (kColumns[c].align & Qt::AlignRight) at = left + room - w;
        if (kColumns[c].align & Qt::AlignHCenter) at = left + (room - w) / 2;
        out.push_back({line, std::max(left, at), w, text});
    };
    for (int c = 0; c < 9; ++c) place(c, q(kColumns[c].caption), 0, l.captions);
    for (const auto& r : rows) {
        ListTableLayout::Row row;
        for (int c = 0; c < 9; ++c) {
            const double room =
                l.rules[static_cast<size_t>(c) + 1] - l.rules[static_cast<size_t>(c)] - 2;
            const QStringList pieces = wrapped(fm, column, cellText(r, c), room);
            for (int i = 0; i < pieces.size(); ++i) place(c, pieces[i], i, row.texts);
            row.lines = std::max(row.lines, static_cast<int>(pieces.size()));
        }
        l.rows.push_back(std::move(row));
    }
    return l;
}

namespace {

class ListPrinter {
  public:
    ListPrinter(QPagedPaintDevice& device, QPainter& p, const QFont& font, const std::string& name,
                const std::string& date, const FittingsGrid& grid)
        : device_(device), p_(p), font_(font), fm_(font, &device), name_(name), date_(date) {
        m_ = listPageMetrics(device, font);
        table_ = listTableLayout(fm_, m_.column, std::floor(device.width() / m_.column), grid.rows);
        p_.setFont(font_);
        p_.setPen(QPen(Qt::black, 0));
    }

    void row(const ListTableLayout::Row& r) {
        if (used_ > 0 && used_ + r.lines > m_.linesPerPage) endPage();
        if (!headerDone_) header();
        for (const auto& t : r.texts) text(6 + used_ + t.line, t.column, t.text);
        used_ += r.lines;
        rowEnds_.push_back(used_);
        if (used_ >= m_.linesPerPage) endPage();
    }

    // The last page's rules; a list without rows still prints its header and captions.
    int finish() {
        if (!headerDone_ && pages_ == 0) header();
        if (headerDone_) endPage();
        return pages_;
    }
    const ListTableLayout& table() const { return table_; }

  private:
    double y(int line) const { return line * m_.h; }
    double x(double column) const { return column * m_.column; }

    // `column` counts from 0 at the table's left edge.
    void text(int line, double column, const QString& t) {
        p_.drawText(QPointF(x(column), y(line) + fm_.ascent()), t);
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
        // The name at the left; the date and the page number end at the table's right edge.
        const QString file = QStringLiteral("ﾌｧｲﾙ名[") + q(name_) + QStringLiteral("] ");
        text(2, 0, file);
        const double fileEnd = fm_.horizontalAdvance(file) / m_.column;
        auto atRight = [&](const QString& t) {
            return std::max(0.0, table_.width - fm_.horizontalAdvance(t) / m_.column);
        };
        const QString date = q(date_);
        const double dateAt = atRight(date);
        text(dateAt < fileEnd ? 3 : 2, std::max(dateAt, dateAt < fileEnd ? 0.0 : fileEnd), date);
        const QString page = QStringLiteral("Page ") + q(vb::Str(page_)) + QStringLiteral(" ");
        text(dateAt < fileEnd ? 4 : 3, atRight(page), page);
        for (const auto& t : table_.captions) text(5, t.column, t.text);
        headerDone_ = true;
        ++page_;
    }

    void rules() {
        const double right = x(table_.width);
        p_.drawLine(QPointF(0, y(5)), QPointF(right, y(5)));
        p_.drawLine(QPointF(0, y(6)), QPointF(right, y(6)));
        for (int end : rowEnds_) p_.drawLine(QPointF(0, y(6 + end)), QPointF(right, y(6 + end)));
        for (double c : table_.rules) p_.drawLine(QPointF(x(c), y(5)), QPointF(x(c), y(6 + used_)));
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
    ListTableLayout table_;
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
    std::strftime(buf, sizeof buf, "%Y/%m/%d", &tm);
    return buf;
}

int printFittingsList(QPagedPaintDevice& device, const FittingsGrid& grid,
                      const std::string& setName, const std::string& date, const QFont& font) {
    QPainter p;
    if (!p.begin(&device)) return 0;
    ListPrinter printer(device, p, font, setName, date, grid);
    for (const auto& r : printer.table().rows) printer.row(r);
    const int pages = printer.finish();
    if (!p.end()) return 0;
    return pages;
}

}  // namespace brak
