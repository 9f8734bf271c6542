// A structural checker of the SXF feature-comment files we write: the ISO 10303-21 envelope and
// header, feature blocks numbered 10, 20, 30 …, each feature's name and argument count, the
// codes of layers, colours, line types, widths and fonts inside their tables, every coordinate
// on the sheet; and the record features against the DXF.DUM records they were written from.
#pragma once

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/vb_format.h"
#include "output/sinks/dxf_dum.h"

namespace sfc_test {

// One feature line taken apart by check(): the digits after '#', the name between " = " and "(",
// and the arguments in file order, so the checks address them by position.
struct Feature {
    int number = 0;
    std::string name;
    std::vector<std::string> args;  // without their quotes, text in UTF-8
};

// An empty errors list means that check() found nothing to report. Features with a wrong number,
// name or argument count stay in the list, because matchesRecords finds them by position.
struct Check {
    std::vector<Feature> features;
    std::vector<std::string> errors;
};

// The arguments of "name(a,b,…)": each between plain apostrophes or between \' pairs.
inline bool parseArgs(const std::string& body, std::vector<std::string>& out) {
    // An empty body gives true and no arguments. On false, out keeps the arguments read before the
    // fault.
    size_t i = 0;
    while (i < body.size()) {
        // The \' form is tried first and ends only at the next \' pair, so its text may hold
        // commas and plain apostrophes: \'a,b\',\'2\' gives a,b and 2.
        if (body.compare(i, 2, "\\'") == 0) {
            const size_t end = body.find("\\'", i + 2);
            if (end == std::string::npos) return false;
            out.push_back(body.substr(i + 2, end - i - 2));
            i = end + 2;
        } else if (body[i] == '\'') {
            const size_t end = body.find('\'', i + 1);
            if (end == std::string::npos) return false;
            out.push_back(body.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            return false;
        }
        if (i < body.size()) {
            if (body[i] != ',') return false;
            ++i;
        }
    }
    return true;
}

// hx and hy are half the sheet's width and height in hundredths of a millimetre. Faults are
// collected rather than thrown, so one run can report several; only a file too short for its
// envelope returns early.
inline Check check(const std::string& cp932, int hx, int hy) {
    Check c;
    auto error = [&](const std::string& e) { c.errors.push_back(e); };
    const std::string text = vb::fromCp932(cp932);
    // EF BF BD is U+FFFD in UTF-8, the replacement character that stands for bytes the conversion
    // could not map.
    if (text.find("\xEF\xBF\xBD") != std::string::npos) error("bytes that are not CP932");
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        // Text after the last CR LF is reported and dropped, so every entry in lines was properly
        // ended.
        if (end == std::string::npos) {
            error("a line without CR LF");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    const std::vector<std::string> header = {
        "ISO-10303-21;",
        "HEADER;",
        "FILE_DESCRIPTION(('SCADEC level2 feature_mode'),",
        "    '2;1');",
    };
    const std::vector<std::string> header2 = {"    (''),",
                                              "    (''),",
                                              "    'SCADEC_API_Ver2.01',",
                                              "    'SXF_SFC_V2_02',",
                                              "    '');",
                                              "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));",
                                              "ENDSEC;",
                                              "DATA;"};
    // At least 4 + 2 + 8 + 2 = 16 lines. The fixed indexes below and n - 2 rely on this.
    if (lines.size() < header.size() + 2 + header2.size() + 2) {
        error("too short");
        return c;
    }
    for (size_t i = 0; i < header.size(); ++i)
        if (lines[i] != header[i]) error("header line " + std::to_string(i + 1));
    // The file name and the time stamp vary from run to run, so only their shape is tested.
    if (lines[4].rfind("FILE_NAME('", 0) != 0) error("FILE_NAME");
    // Four spaces, an apostrophe and a ten-character date put the T at index 15; eight characters
    // of time, an apostrophe and a comma bring the length to 26.
    if (lines[5].size() != 26 || lines[5][15] != 'T') error("the time stamp");
    for (size_t i = 0; i < header2.size(); ++i)
        if (lines[6 + i] != header2[i]) error("header line " + std::to_string(7 + i));
    const size_t n = lines.size();
    if (lines[n - 2] != "ENDSEC;" || lines[n - 1] != "END-ISO-10303-21;") error("the end lines");

    // Feature name → argument count.
    const std::map<std::string, size_t> counts = {{"pre_defined_colour_feature", 1},
                                                  {"pre_defined_font_feature", 1},
                                                  {"user_defined_font_feature", 3},
                                                  {"width_feature", 1},
                                                  {"text_font_feature", 1},
                                                  {"line_feature", 8},
                                                  {"circle_feature", 7},
                                                  {"arc_feature", 10},
                                                  {"text_string_feature", 13},
                                                  {"drawing_sheet_feature", 5},
                                                  {"layer_feature", 2},
                                                  {"sfig_locate_feature", 7}};
    int expected = 10;
    // Blocks start at index 14, after the header, and take three lines each: the opening mark, the
    // feature, the closing mark. The last two lines of the file are not part of them.
    for (size_t i = 6 + header2.size(); i < n - 2; i += 3) {
        // A block that runs into the end lines or lacks a mark ends the loop, since the three-line
        // step would no longer fall on block starts.
        if (i + 2 >= n - 2 || lines[i] != "/*SXF" || lines[i + 2] != "SXF*/") {
            error("feature block at line " + std::to_string(i + 1));
            break;
        }
        const std::string& l = lines[i + 1];
        Feature f;
        const size_t eq = l.find(" = ");
        const size_t open = l.find('(');
        if (l.empty() || l[0] != '#' || eq == std::string::npos || open == std::string::npos ||
            l.back() != ')') {
            error("feature line " + l);
            continue;
        }
        f.number = std::atoi(l.substr(1, eq - 1).c_str());
        // Turning the number back into text also catches what atoi lets through, such as "010" or
        // "10x".
        if (std::to_string(f.number) != l.substr(1, eq - 1) || f.number != expected)
            error("instance number " + l.substr(1, eq - 1));
        expected += 10;
        f.name = l.substr(eq + 3, open - eq - 3);
        // The length leaves out both brackets: in "#10 = f('1')" the bracket is at 7 and the size
        // is 12, so 12 - 7 - 2 = 3 characters, '1' with its quotes.
        if (!parseArgs(l.substr(open + 1, l.size() - open - 2), f.args))
            error("arguments of #" + std::to_string(f.number));
        auto it = counts.find(f.name);
        if (it == counts.end())
            error("unknown feature " + f.name);
        else if (f.args.size() != it->second)
            error("argument count of #" + std::to_string(f.number));
        c.features.push_back(f);
    }
    // Tables: 7 colours named, codes of the SXF pre-defined colours 1 to 16; 15 pre-defined
    // line types (1 to 16) and the user types 17 to 19; 9 widths; 1 text font; 4 layers.
    auto code = [](const std::string& s, int lo, int hi) {
        char* end = nullptr;
        const long v = std::strtol(s.c_str(), &end, 10);
        // The whole string must be used up, so "3x" and an empty argument fail as well as a number
        // out of range.
        return end && *end == 0 && !s.empty() && v >= lo && v <= hi;
    };
    auto onSheet = [&](const std::string& s, double limit) {
        // A number must start with a space or a minus, the sign column that VB's Str writes; one
        // without it fails even when its value is on the sheet.
        if (s.empty() || (s[0] != ' ' && s[0] != '-')) return false;
        const double v = vb::Val(s);
        return v >= 0 && v <= limit;
    };
    // Sheet size in millimetres: hx = 21000 gives W = 420.
    const double W = 2.0 * hx / 100, H = 2.0 * hy / 100;
    for (const Feature& f : c.features) {
        const std::string at = " in #" + std::to_string(f.number);
        const auto& a = f.args;
        // The size is tested again because a feature with a wrong argument count is still in the
        // list, and indexing it would run past its end.
        if (f.name == "line_feature" && a.size() == 8) {
            if (!code(a[0], 1, 4) || !code(a[1], 1, 16) || !code(a[2], 1, 19) || !code(a[3], 1, 9))
                error("a code" + at);
            // Arguments 4 and 5 are the first point, 6 and 7 the second.
            for (int k : {4, 6})
                if (!onSheet(a[size_t(k)], W) || !onSheet(a[size_t(k + 1)], H))
                    error("a point off the sheet" + at);
        } else if ((f.name == "circle_feature" && a.size() == 7) ||
                   (f.name == "arc_feature" && a.size() == 10)) {
            if (!code(a[0], 1, 4) || !code(a[1], 1, 16) || !code(a[2], 1, 19) || !code(a[3], 1, 9))
                error("a code" + at);
            // Only the centre is tested; the curve itself may reach past the edge.
            if (!onSheet(a[4], W) || !onSheet(a[5], H)) error("a centre off the sheet" + at);
        } else if (f.name == "text_string_feature" && a.size() == 13) {
            if (!code(a[0], 1, 4) || !code(a[1], 1, 16) || !code(a[2], 1, 1)) error("a code" + at);
            if (!onSheet(a[4], W) || !onSheet(a[5], H)) error("a text off the sheet" + at);
        } else if (f.name == "drawing_sheet_feature" && a.size() == 5) {
            if (!code(a[1], 0, 4) && a[1] != "9") error("the paper" + at);
        }
    }
    return c;
}

// How an export's SFC stands to its records: the closing features after the record features
// (the sheet, four layers and the placements), and, for the detailed plans' export, repeated
// records skipped and horizontal number texts (direction code 1) starting 1.25 mm a character
// left of their point.
struct RecordRules {
    size_t closingFeatures = 6;
    bool skipRepeats = false;
    bool shiftHorizontalNumbers = false;
};
inline RecordRules detailRecordRules() {
    // Nine closing features: the sheet, four layers and four placements, against one placement in
    // the default six.
    return {9, true, true};
}

// The record features (after the 35 definitions) against the records: one feature per record of
// the kinds 1 to 8 but 9, in order, with every coordinate (v + H) / 100 and radius r / 100.
inline std::vector<std::string> matchesRecords(const Check& c,
                                               const std::vector<brak::DxfDumRecord>& records,
                                               int hx, int hy, const RecordRules& rules = {}) {
    std::vector<std::string> errors;
    std::vector<const brak::DxfDumRecord*> featured;
    const brak::DxfDumRecord* prev = nullptr;
    for (const auto& r : records) {
        // The comparison is with the record directly before, even if that one was skipped or has a
        // kind without a feature.
        const bool repeat = rules.skipRepeats && prev && brak::dumRepeats(*prev, r);
        prev = &r;
        if (!repeat && r.kind >= 1 && r.kind <= 8) featured.push_back(&r);
    }
    // 35 is 7 colours, 15 + 3 line types, 9 widths and 1 font. With ten records and the default
    // rules the file needs 35 + 10 + 6 = 51 features. On another count the positions would not
    // line up, so nothing further is compared.
    if (c.features.size() != 35 + featured.size() + rules.closingFeatures) {
        errors.push_back("feature count " + std::to_string(c.features.size()) + " for " +
                         std::to_string(featured.size()) + " records");
        return errors;
    }
    auto same = [](const std::string& s, double v) {
        // The tolerance is relative above 1 and absolute below it, so values near zero can still
        // match.
        return std::abs(vb::Val(s) - v) <= 1e-9 * std::max(1.0, std::abs(v));
    };
    for (size_t i = 0; i < featured.size(); ++i) {
        const auto& r = *featured[i];
        const auto& a = c.features[35 + i].args;
        // Adding hx moves the origin from the sheet's middle to its edge: with hx = 21000, v = 0
        // becomes 210 mm.
        double x = (r.v[0] + hx) / 100;
        const double y = (r.v[1] + hy) / 100;
        // A textLength of 4 moves the expected start 5 mm to the left.
        if (rules.shiftHorizontalNumbers && r.kind == 6 && r.v[2] == brak::kTextCodeHorizontal)
            x -= 1.25 * brak::textLength(r.text);
        bool ok = a.size() > 5 && same(a[4], x) && same(a[5], y);
        if (ok && (r.kind <= 3 || r.kind == 8))
            ok = ok && same(a[6], (r.v[2] + hx) / 100) && same(a[7], (r.v[3] + hy) / 100);
        // A radius is a length, so it is scaled but not shifted by hx or hy.
        if (ok && (r.kind == 4 || r.kind == 5)) ok = same(a[6], r.v[2] / 100);
        if (ok && (r.kind == 6 || r.kind == 7)) ok = a[3] == r.text;
        // The number counts the records that have a feature, from 1, not the positions in the full
        // record list.
        if (!ok) errors.push_back("record " + std::to_string(i + 1));
    }
    return errors;
}

}  // namespace sfc_test
