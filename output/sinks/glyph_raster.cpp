// Character rasterisation and the stroke passes.
#include "output/sinks/glyph_raster.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <string>

#include "common/cp932.h"

namespace brak {

namespace {

// Turns a stored character code into pen strokes. The code is decoded to a character, painted into
// a 16 × 16 picture and read back into a grid whose columns and rows count from 1; four passes
// over that grid then collect the runs. GlyphCache::runs chains these steps and keeps the result
// for each code.
constexpr int N = kGlyphCell;

// The plot face is loaded from its file, so that no other face can stand in for it.
QFont plotFont() {
    // Filled on the first call only, so the font file is registered with Qt once. A file that
    // fails to load yields no family and the next is tried; after both, the bare name is left for
    // Qt to match.
    static const QString family = [] {
        const char* const files[] = {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                                     "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"};
        for (const char* f : files) {
            if (!QFile::exists(QString::fromUtf8(f))) continue;
            int id = QFontDatabase::addApplicationFont(QString::fromUtf8(f));
            QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) return families.first();
        }
        return QStringLiteral("IPAGothic");
    }();
    QFont font(family);
    font.setPixelSize(16);  // 12 points at 96 dots per inch
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// With columns set, at() swaps its arguments, so one walk serves both directions. Set cells 3 to 5
// of row 2 give the stroke (3, 2) to (5, 2).
void rowPass(const GlyphGrid& m, bool columns, std::vector<GlyphRun>& out) {
    auto at = [&](int c, int r) { return columns ? m.at(r, c) : m.at(c, r); };
    for (int r = 1; r <= N + 1; ++r) {
        int c = 1;
        for (;;) {
            if (at(c, r) != 0) {
                int c1 = c, c2 = c;
                do {
                    ++c;
                    if (at(c, r) < 1) break;
                    c2 = c;
                } while (c < N + 1);
                if (c2 != c1)
                    out.push_back(columns ? GlyphRun{r, c1, r, c2} : GlyphRun{c1, r, c2, r});
            }
            if (c < N)
                ++c;
            else
                break;
        }
    }
}

void fallingPass(const GlyphGrid& m, std::vector<GlyphRun>& out) {
    // Each s is one diagonal of at least two cells: s = 15 starts at (15, 1), s = -13 at (1, 15).
    for (int s = 2 - N; s <= N; ++s) {
        int c = s, r = 1;
        if (c < 1) {
            r = 2 - c;
            c = 1;
        }
        for (;;) {
            // A diagonal step counts only while both cells beside it are empty; where one is set,
            // the row and column strokes already join the two ends. The loop below tests the same
            // pair again from the far end of each step.
            if (m.at(c, r) != 0 && m.at(c + 1, r) == 0 && m.at(c, r + 1) == 0) {
                int c1 = c, r1 = r, c2 = c, r2 = r;
                do {
                    ++c;
                    ++r;
                    if (m.at(c, r) == 0 || m.at(c - 1, r) != 0 || m.at(c, r - 1) != 0) break;
                    c2 = c;
                    r2 = r;
                } while (c < N + 1 && r < N + 1);
                if (c2 != c1 || r2 != r1) out.push_back({c1, r1, c2, r2});
            }
            if (c < N && r < N) {
                ++c;
                ++r;
            } else {
                break;
            }
        }
    }
}

void risingPass(const GlyphGrid& m, std::vector<GlyphRun>& out) {
    // Walked from the upper right down to the left, along cells with c + r = s + 1: s = 17 starts
    // at (16, 2).
    for (int s = 2; s <= 2 * N; ++s) {
        int c = s, r = 1;
        if (c > N + 1) {
            r = c - N;
            c = N + 1;
        }
        for (;;) {
            if (m.at(c, r) != 0 && m.at(c - 1, r) == 0 && m.at(c, r + 1) == 0) {
                int c1 = c, r1 = r, c2 = c, r2 = r;
                do {
                    --c;
                    ++r;
                    if (m.at(c, r) == 0 || m.at(c + 1, r) != 0 || m.at(c, r - 1) != 0) break;
                    c2 = c;
                    r2 = r;
                } while (c > 1 && r < N + 1);
                if (c2 != c1 || r2 != r1) out.push_back({c1, r1, c2, r2});
            }
            if (c > 2 && r < N) {
                --c;
                ++r;
            } else {
                break;
            }
        }
    }
}

}  // namespace

std::vector<GlyphRun> glyphRuns(const GlyphGrid& m) {
    std::vector<GlyphRun> out;
    rowPass(m, false, out);
    rowPass(m, true, out);
    fallingPass(m, out);
    risingPass(m, out);
    return out;
}

GlyphGrid renderGlyph(const QString& character) {
    GlyphGrid m;
    if (character.isEmpty()) return m;
    QImage box(N + 1, N + 1, QImage::Format_RGB32);
    box.fill(Qt::white);
    {
        QPainter p(&box);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        QFont font = plotFont();
        p.setFont(font);
        p.setPen(Qt::black);
        // drawText takes the baseline, so the ascent puts the top of the face at the picture's
        // upper edge.
        p.drawText(QPointF(0, QFontMetricsF(font).ascent()), character);
    }
    for (int x = 0; x <= N; ++x)
        for (int y = 0; y <= N; ++y) m.set(x + 1, y + 1, (box.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF);
    return m;
}

QString characterOfCode(uint16_t code) {
    std::string bytes;
    if (code < 256) {
        bytes.push_back(static_cast<char>(code));
    } else {
        bytes.push_back(static_cast<char>(code >> 8));
        bytes.push_back(static_cast<char>(code & 0xFF));
    }
    QString s = QString::fromStdString(vb::fromCp932(bytes));
    // The size counts UTF-16 units, so 2 still admits a character stored as a surrogate pair.
    if (s.isEmpty() || s.contains(QChar(0xFFFD)) || s.size() > 2) return {};
    if (s.size() == 1 && s[0].unicode() < 0x20) return {};
    return s;
}

const std::vector<GlyphRun>& GlyphCache::runs(uint16_t code) {
    auto it = runs_.find(code);
    if (it != runs_.end()) return it->second;
    // A code without a character is kept too, with an empty list. Map entries stay in place, so a
    // returned reference outlives later insertions.
    return runs_.emplace(code, glyphRuns(renderGlyph(characterOfCode(code)))).first->second;
}

}  // namespace brak
