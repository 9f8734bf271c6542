// The SXF file writer: header, definition features, record features and closing features.
#include "output/sxf_writer.h"

#include <cstdio>
#include <cstdlib>
#include <span>

#include "common/cp932.h"
#include "output/number_forms.h"

namespace brak {

namespace {

class SxfOut {
  public:
    void line(const std::string& s) { text_ += s + "\r\n"; }
    // One feature block with the next instance number.
    void feature(const std::string& body) {
        line("/*SXF");
        line("#" + std::to_string(next_) + " = " + body);
        line("SXF*/");
        next_ += 10;
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    int next_ = 10;
};

// Feature arguments: numbers and codes between plain apostrophes, strings between \' pairs.
std::string q(const std::string& v) {
    return "'" + v + "'";
}
std::string num(double v) {
    return q(numfmt::signedNumber(v));
}
std::string str(const std::string& v) {
    return "\\'" + v + "\\'";
}

std::string args(std::initializer_list<std::string> a) {
    std::string out;
    for (const std::string& s : a) {
        if (!out.empty()) out += ',';
        out += s;
    }
    return out;
}

void definitions(SxfOut& o) {
    for (const char* c : {"black", "red", "green", "yellow", "magenta", "cyan", "white"})
        o.feature("pre_defined_colour_feature(" + str(c) + ")");
    for (const char* f : {"continuous", "dashed", "dashed spaced", "long dashed dotted",
                          "long dashed double-dotted", "long dashed triplicate-dotted", "dotted",
                          "chain", "chain double dash", "dashed dotted", "double-dashed dotted",
                          "dashed double-dotted", "double-dashed double-dotted",
                          "dashed triplicate-dotted", "double-dashed triplicate-dotted"})
        o.feature("pre_defined_font_feature(" + str(f) + ")");
    o.feature("user_defined_font_feature(" + str("dashed_17") + ",'2','(1.000000,0.250000)')");
    o.feature("user_defined_font_feature(" + str("dotted_18") + ",'2','(0.500000,0.500000)')");
    o.feature("user_defined_font_feature(" + str("chain_19") +
              ",'4','(1.500000,0.250000,0.250000,0.250000)')");
    for (const char* w : {"0.130000", "0.180000", "0.250000", "0.350000", "0.500000", "0.700000",
                          "1.000000", "1.400000", "2.000000"})
        o.feature("width_feature(" + q(w) + ")");
    o.feature("text_font_feature(" + str("ＭＳ ゴシック") + ")");
}

}  // namespace

SxfRules detailSxfRules() {
    SxfRules r;
    r.textSlot = TextSlot::DirectionCode;
    r.patternLayer = "1";
    r.shiftHorizontalNumbers = true;
    r.skipRepeats = true;
    r.sheetCodeLastDigit = true;
    r.fourPlacements = true;
    return r;
}

std::string sxfFileBytes(const std::vector<DxfDumRecord>& records, const SxfParams& p) {
    SxfOut o;
    char stamp[80];
    const std::tm& t = p.written;
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    for (const std::string& l :
         {std::string("ISO-10303-21;"), std::string("HEADER;"),
          std::string("FILE_DESCRIPTION(('SCADEC level2 feature_mode'),"),
          std::string("    '2;1');"), "FILE_NAME('" + p.fileName + "',",
          "    '" + std::string(stamp) + "',", std::string("    (''),"), std::string("    (''),"),
          std::string("    'SCADEC_API_Ver2.01',"), std::string("    'SXF_SFC_V2_02',"),
          std::string("    '');"), "FILE_SCHEMA(('" + std::string(kSxfSchema) + "'));",
          std::string("ENDSEC;"), std::string("DATA;")})
        o.line(l);
    definitions(o);

    const std::string C = p.format == 2 ? "8" : "1";
    const std::string W = std::to_string(p.lineWidth);
    auto X = [&](double x) { return num((x + p.hx) / 100); };
    auto Y = [&](double y) { return num((y + p.hy) / 100); };
    const SxfRules& rules = p.rules;
    const DxfDumRecord* prev = nullptr;
    for (const DxfDumRecord& r : records) {
        const bool repeat = rules.skipRepeats && prev && dumRepeats(*prev, r);
        prev = &r;
        if (repeat) continue;
        const auto& v = r.v;
        auto line = [&](const std::string& layer, const std::string& colour, const char* type) {
            o.feature(
                "line_feature(" +
                args({q(layer), q(colour), q(type), q(W), X(v[0]), Y(v[1]), X(v[2]), Y(v[3])}) +
                ")");
        };
        switch (r.kind) {
            case kDumLine:
                line("1", C, "1");
                break;
            case kDumDotted:
                line(rules.patternLayer, "6", "18");
                break;
            case kDumDashDot:
                line(rules.patternLayer, "7", "19");
                break;
            case kDumLine2:
                line("2", "7", "1");
                break;
            case kDumCircle:
                o.feature("circle_feature(" +
                          args({q(rules.patternLayer), q("7"), q("1"), q(W), X(v[0]), Y(v[1]),
                                num(v[2] / 100)}) +
                          ")");
                break;
            case kDumArc: {
                const double e = v[4] >= 360 ? v[4] - 360 : v[4];
                o.feature("arc_feature(" +
                          args({q("1"), q(C), q("1"), q(W), X(v[0]), Y(v[1]), num(v[2] / 100),
                                q("0"), num(v[3]), num(e)}) +
                          ")");
                break;
            }
            case kDumTextAngle: {
                const int length = textLength(r.text);
                const bool horizontal = rules.textSlot == TextSlot::DirectionCode
                                            ? v[2] == kTextCodeHorizontal
                                            : v[2] == 0;
                const double x =
                    horizontal && rules.shiftHorizontalNumbers ? v[0] - 125.0 * length : v[0];
                o.feature("text_string_feature(" +
                          args({q("3"), q(C), q("1"), str(r.text), X(x), Y(v[1]), q("2.5000000"),
                                num(length * 1.25), q("0.000000"),
                                q(horizontal ? "0.000000" : "90.000000"), q("0.000000"), q("1"),
                                q("1")}) +
                          ")");
                break;
            }
            case kDumTextLevel:
                o.feature("text_string_feature(" +
                          args({q("4"), q("6"), q("1"), str(r.text), X(v[0]), Y(v[1]),
                                q("3.000000"), q("3.000000"), q("0.000000"), q("0.000000"),
                                q("0.000000"), q("1"), q("1")}) +
                          ")");
                break;
            default:
                break;
        }
    }
    const std::string sheetCode = rules.sheetCodeLastDigit
                                      ? std::to_string(std::abs(p.paperCode) % 10)
                                      : std::to_string(p.paperCode);
    o.feature("drawing_sheet_feature(" + str("sheet") + ",'" + sheetCode + "','1','0','0')");
    for (const char* l : {"layer1", "layer2", "layer3", "layer4"})
        o.feature("layer_feature(" + str(l) + ",'1')");
    struct Placement {
        const char* name;
        const char* rest;
    };
    static const Placement one100 = {
        "縮尺１／１００", ",'0.000000','0.000000','0.00000000000000','0.010000','0.010000')"};
    static const Placement four[] = {
        {"縮尺１／２０", ",'0.000000','0.000000','0.00000000000000','0.050000','0.050000')"},
        {"縮尺１／１", ",'0.000000','0.000000','0.00000000000000','1.000000','1.000000')"},
        one100,
        {"縮尺１／２００，３０度",
         ",'210.000000','145.000000','30.0000000000000','0.005000','0.005000')"},
    };
    for (const Placement& pl : rules.fourPlacements ? std::span<const Placement>(four)
                                                    : std::span<const Placement>(&one100, 1))
        o.feature("sfig_locate_feature('0'," + str(pl.name) + pl.rest);
    o.line("ENDSEC;");
    o.line("END-ISO-10303-21;");
    return vb::toCp932(o.text());
}

}  // namespace brak
