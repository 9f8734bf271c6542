// A figure sink that writes every figure as a line of text, for the renderer tests.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "output/sinks/drawing_figures.h"

namespace output_test {

// Every figure as a line of text.
struct RecordingSink : brak::DrawingFigureSink {
    std::vector<std::string> log;
    // Four significant digits, so 123456 prints as 1.235e+05. A magnitude below 5e-5 becomes plain
    // 0 first: rounding noise such as -0.00003, and negative zero, then print as "0" and do not
    // upset a text comparison.
    static std::string f(double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.4g", std::abs(v) < 5e-5 ? 0.0 : v);
        return b;
    }
    // The placement's values are dropped; the line marks just where in the sequence it came.
    void place(const brak::Placement&) override { log.push_back("place"); }
    // The plus sign stands in front of the word, so count("seg ") leaves chained segments out and
    // count("+seg ") finds them.
    void segment(double x1, double y1, double x2, double y2, bool chained) override {
        log.push_back(std::string(chained ? "+seg " : "seg ") + f(x1) + " " + f(y1) + " " + f(x2) +
                      " " + f(y2));
    }
    void filledQuad(const std::array<double, 8>& q, double dx, double dy) override {
        std::string s = "fill";
        for (double v : q) s += " " + f(v);
        log.push_back(s + " dir " + f(dx) + " " + f(dy));
    }
    void arc(double cx, double cy, double r, int from, int to, bool steps) override {
        log.push_back("arc " + f(cx) + " " + f(cy) + " " + f(r) + " " + std::to_string(from) + " " +
                      std::to_string(to) + (steps ? "" : " fixed"));
    }
    void character(double x, double y, uint16_t code) override {
        log.push_back("char " + f(x) + " " + f(y) + " " + std::to_string(code));
    }
    void figure(int x, int y, int value, bool vertical) override {
        log.push_back("fig " + std::to_string(x) + " " + std::to_string(y) + " " +
                      std::to_string(value) + (vertical ? " v" : " h"));
    }
    void lineType(brak::LineType t) override { log.push_back("lt " + std::to_string(int(t))); }
    void PlPen1() override { log.push_back("PlPen1"); }

    // A search from the back limited to position 0 can match at the start of a line and nowhere
    // else. An empty prefix counts the whole log.
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& l : log) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

}  // namespace output_test
