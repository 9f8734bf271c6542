// The recording canvas.
#include "core/recording_canvas.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/cp932.h"

namespace brak {

// The buffer holds exactly "#", six hex digits and the terminating zero.
std::string RecordingCanvas::hex(Rgb c) {
    char b[8];
    std::snprintf(b, sizeof b, "#%02x%02x%02x", c.r, c.g, c.b);
    return b;
}

std::string RecordingCanvas::num(double v) {
    double r = std::round(v * 10000) / 10000;
    // Negative zero compares equal to 0, so a value such as -0.00001, rounded to -0, is written
    // "0".
    if (r == 0) r = 0;  // no "-0"
    if (!std::isfinite(r)) return std::isnan(r) ? "nan" : r < 0 ? "-inf" : "inf";
    char b[400];  // every digit of the largest double
    // Four decimals are always written, so stripping zeros stops at the point at the latest: 10
    // goes from "10.0000" through "10." to "10", keeping its own zero.
    std::string s(b, std::to_chars(b, b + sizeof b, r, std::chars_format::fixed, 4).ptr);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// Appends the pen state in a fixed order, style, width, mode, as in "... dot w3 xor". The style's
// value indexes the table, so the order of the names must follow DrawStyle.
void RecordingCanvas::record(std::string text) {
    static const char* styles[] = {"", " dash", " dot", " dashdot", " dashdotdot"};
    text += styles[static_cast<int>(style_)];
    if (width_ != 1) text += " w" + std::to_string(width_);
    if (mode_ == DrawMode::NotXor) text += " xor";
    calls.push_back(std::move(text));
}

// Stored without record(), so no pen suffix follows it.
void RecordingCanvas::cls() {
    calls.push_back("cls");
    cx_ = scale_.left;
    cy_ = scale_.top;
}

void RecordingCanvas::line(double x1, double y1, double x2, double y2, Rgb c) {
    record("line " + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2) + " " + hex(c));
    cx_ = x2;
    cy_ = y2;
}

// Only the target is written; the line starts at the current point the call before left.
void RecordingCanvas::lineTo(double x, double y, Rgb c) {
    record("lineto " + num(x) + " " + num(y) + " " + hex(c));
    cx_ = x;
    cy_ = y;
}

void RecordingCanvas::box(double x1, double y1, double x2, double y2, Rgb c) {
    record("box " + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2) + " " + hex(c));
    cx_ = x2;
    cy_ = y2;
}

void RecordingCanvas::filledBox(double x1, double y1, double x2, double y2, Rgb c) {
    record("fbox " + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2) + " " + hex(c));
    cx_ = x2;
    cy_ = y2;
}

void RecordingCanvas::circle(double cx, double cy, double r, Rgb c, std::optional<double> start,
                             std::optional<double> end, double aspect) {
    // One given angle is enough for an arc: with only a start of 1, the angles are written "1
    // 6.2832".
    std::string t = start || end ? "arc " : "circle ";
    t += num(cx) + " " + num(cy) + " " + num(r);
    if (start || end) t += " " + num(start.value_or(0)) + " " + num(end.value_or(2 * M_PI));
    if (aspect != 1.0) t += " aspect " + num(aspect);
    record(t + " " + hex(c));
    cx_ = cx;
    cy_ = cy;
}

void RecordingCanvas::pset(double x, double y, Rgb c) {
    record("pset " + num(x) + " " + num(y) + " " + hex(c));
    cx_ = x;
    cy_ = y;
}

// The position is written before the text moves it, so a second print follows on the same row.
void RecordingCanvas::print(const QString& text) {
    record("print " + num(cx_) + " " + num(cy_) + " " + text.toStdString() + " " + hex(fore_));
    cx_ += textWidth(text);
}

double RecordingCanvas::textWidth(const QString& text) const {
    return vb::cp932Length(text.toStdString());
}

// The border colour comes before the fill colour, and the current point stays put.
void RecordingCanvas::floodFill(double x, double y, Rgb border) {
    record("fill " + num(x) + " " + num(y) + " border " + hex(border) + " " + hex(fill_));
}

// Only the image's size is recorded, so different pictures of equal size give the same line.
void RecordingCanvas::drawImage(const QImage& image, double x, double y, double w, double h) {
    record("image " + std::to_string(image.width()) + "x" + std::to_string(image.height()) + " " +
           num(x) + " " + num(y) + " " + num(w) + " " + num(h));
}

}  // namespace brak
