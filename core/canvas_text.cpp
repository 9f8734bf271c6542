// The canvas's text: fonts through Qt's engine, the shapes of texts kept per font, and their
// pixels written as the canvas's other figures are.
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "common/cp932.h"
#include "common/fonts.h"
#include "core/canvas_pixels.h"

namespace brak {

using namespace canvas_pixels;

namespace {

// Fonts kept, and the texts a font keeps the shapes of before it starts afresh.
constexpr size_t kCachedFaces = 16;
constexpr size_t kCachedTexts = 4096;
// The hash table of a font's texts, at most half full.
constexpr size_t kTextSlots = 2 * kCachedTexts;
static_assert((kTextSlots & (kTextSlots - 1)) == 0);

}  // namespace

namespace {

int fontPixels(const FontSpec& f) {
    return std::max(1, static_cast<int>(std::lround(f.pointSize * 96.0 / 72.0)));
}

// Fonts need a GUI application; without one (a tool or a test of pure logic) text is only
// measured, as half a cell a byte of its CP932 form, and not drawn.
bool fontsAvailable() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

int fallbackWidth(const QString& text, const FontSpec& f) {
    return static_cast<int>(vb::cp932Length(text.toStdString())) * fontPixels(f) / 2;
}

QFont qfontFor(const FontSpec& f) {
    QFont font(vb::fontFamilyFor(f.family));
    font.setPixelSize(fontPixels(f));
    font.setBold(f.bold);
    if (f.stretch != 100) font.setStretch(f.stretch);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

QImageCanvas::Face& QImageCanvas::face() const {
    const int pixels = fontPixels(font_);
    for (size_t i = 0; i < faces_.size(); ++i) {
        Face& f = *faces_[i];
        if (f.pixels == pixels && f.bold == font_.bold && f.stretch == font_.stretch &&
            f.family == font_.family) {
            if (i > 0) std::swap(faces_[i], faces_[0]);  // the font in use is found first
            return *faces_[0];
        }
    }
    if (faces_.size() >= kCachedFaces) faces_.pop_back();
    QFont font = qfontFor(font_);
    faces_.insert(faces_.begin(), std::make_unique<Face>(Face{font_.family,
                                                              pixels,
                                                              font_.bold,
                                                              font_.stretch,
                                                              font,
                                                              QFontMetrics(font),
                                                              {},
                                                              {},
                                                              {},
                                                              {},
                                                              0}));
    return *faces_[0];
}

QImageCanvas::TextShape& QImageCanvas::shape(Face& f, const QString& text) const {
    const uint32_t length = uint32_t(text.size());
    const char16_t* const chars = reinterpret_cast<const char16_t*>(text.utf16());
    auto holds = [&](const TextShape& s) {
        return s.length == length && std::equal(chars, chars + length, f.chars.data() + s.first);
    };
    // A redraw asks for the texts of the last one in the same order: the shape after the one
    // given last is looked at first.
    if (f.next < f.shapes.size() && holds(f.shapes[f.next])) return f.shapes[f.next++];
    const uint32_t hash = uint32_t(qHash(text));
    if (f.table.empty()) f.table.assign(kTextSlots, 0);
    size_t k = hash & (kTextSlots - 1);
    for (; f.table[k] != 0; k = (k + 1) & (kTextSlots - 1)) {
        const uint32_t index = f.table[k] - 1;
        if (f.shapes[index].hash == hash && holds(f.shapes[index])) {
            f.next = index + 1;
            return f.shapes[index];
        }
    }
    if (f.shapes.size() >= kCachedTexts) {
        // The face starts afresh.
        f.chars.clear();
        f.shapes.clear();
        f.rows.clear();
        std::fill(f.table.begin(), f.table.end(), 0);
        k = hash & (kTextSlots - 1);
    }
    f.table[k] = uint32_t(f.shapes.size()) + 1;
    TextShape& s = f.shapes.emplace_back();
    f.next = f.shapes.size();
    s.hash = hash;
    s.first = uint32_t(f.chars.size());
    s.length = length;
    f.chars.insert(f.chars.end(), chars, chars + length);
    s.advance = f.metrics.horizontalAdvance(text);
    return s;
}

void QImageCanvas::print(const QString& text) {
    if (text.isEmpty()) return;
    if (!fontsAvailable()) {
        cx_ += textWidth(text);
        return;
    }
    Face& f = face();
    TextShape& s = shape(f, text);
    if (!s.masked) {
        // The glyphs are drawn once into a mask; its rows of ink are kept as runs.
        int tw = std::max(1, s.advance), th = std::max(1, f.metrics.height());
        QImage glyphs(tw, th, QImage::Format_ARGB32);
        glyphs.fill(Qt::transparent);
        {
            QPainter p(&glyphs);
            p.setFont(f.font);
            p.setPen(Qt::black);
            p.drawText(0, f.metrics.ascent(), text);
        }
        s.firstRow = uint32_t(f.rows.size());
        for (int y = 0; y < th; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(glyphs.constScanLine(y));
            for (int x = 0; x < tw; ++x) {
                if (qAlpha(row[x]) < 128) continue;
                int x1 = x;
                while (x1 + 1 < tw && qAlpha(row[x1 + 1]) >= 128) ++x1;
                f.rows.push_back({y, x, x1});
                x = x1;
            }
        }
        s.rowCount = uint32_t(f.rows.size()) - s.firstRow;
        s.maskWidth = tw;
        s.maskHeight = th;
        s.masked = true;
    }
    double ox = toPixelX(cx_), oy = toPixelY(cy_);
    if (finite({ox, oy}) && std::fabs(ox) < 1e9 && std::fabs(oy) < 1e9) {
        Figure fig(*this, fore_);
        const int x0 = pixelIndex(ox), y0 = pixelIndex(oy);
        const std::span<const Span> rows(f.rows.data() + s.firstRow, s.rowCount);
        if (!fig.bound(x0, y0, x0 + s.maskWidth, y0 + s.maskHeight, 1)) {
            // outside the part drawn
        } else if (fig.direct(x0, y0, x0 + s.maskWidth - 1, y0 + s.maskHeight - 1)) {
            // The whole cell lies in the part drawn: each run straight at its address.
            QRgb* const cell = fig.address(x0, y0);
            const ptrdiff_t stride = fig.stride();
            const QRgb v = fig.value();
            for (const Span& r : rows) fillPixels(cell + r.y * stride + r.x0, r.x1 - r.x0 + 1, v);
        } else {
            for (const Span& r : rows) fig.span(y0 + r.y, x0 + r.x0, x0 + r.x1);
        }
    }
    cx_ += s.advance * scale_.width / pw_;
}

double QImageCanvas::textWidth(const QString& text) const {
    if (!fontsAvailable()) return fallbackWidth(text, font_) * scale_.width / pw_;
    return shape(face(), text).advance * scale_.width / pw_;
}

double QImageCanvas::textHeight(const QString&) const {
    if (!fontsAvailable()) return (fontPixels(font_) + 2) * scale_.height / ph_;
    return face().metrics.height() * scale_.height / ph_;
}

}  // namespace brak
