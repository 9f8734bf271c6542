// The DXF file writer: header, the fixed tables and the entities.
#include "output/sinks/dxf_writer.h"
#include "common/large_buffer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "common/cp932.h"
#include "common/vb_text.h"
#include "output/sinks/number_forms.h"

namespace brak {

using namespace std::string_view_literals;

namespace {

// The line of each group code from 0 to 999: the code right-aligned in three places and the
// line end.
constexpr auto kGroupCodeLines = [] {
    std::array<std::array<char, 5>, 1000> lines{};
    for (int code = 0; code < 1000; ++code) {
        std::array<char, 5>& l = lines[size_t(code)];
        l[0] = code >= 100 ? char('0' + code / 100) : ' ';
        l[1] = code >= 10 ? char('0' + code / 10 % 10) : ' ';
        l[2] = char('0' + code % 10);
        l[3] = '\r';
        l[4] = '\n';
    }
    return lines;
}();

// The file's text, encoded to CP932 as it is written: group codes and numbers go in as they
// are, the values through the encoder.
class DxfOut {
  public:
    explicit DxfOut(size_t expected) : w_(expected) {}
    explicit DxfOut(vb::Cp932Writer::Sink sink) : w_(std::move(sink)) {}
    // One group: the code right-aligned in three places, then the value line.
    void group(int code, std::string_view value) {
        groupCode(code);
        w_.text(value);
        w_.ascii("\r\n"sv);
    }
    void number(int code, double v) {
        groupCode(code);
        std::string text;
        numfmt::appendPlotNumber(text, v, numfmt::Precision::Double);
        w_.ascii(text);
        w_.ascii("\r\n"sv);
    }
    // Slot `i` of `r`: its print form copied from DXF.DUM where it stands there, else the
    // value formatted.
    void slot(int code, const DxfDumRecord& r, size_t i, std::string_view dum) {
        const std::string_view printed = printedSlot(r, i, dum);
        if (printed.empty()) return number(code, r.v[i]);
        // A print form is short: where DXF.DUM goes on for 32 bytes after it, those are
        // copied at once, after the code's line, and the excess overwritten or left beyond the
        // end.
        if (printed.size() <= 32 && size_t(dum.data() + dum.size() - printed.data()) >= 32 &&
            code >= 0 && code < 1000) {
            char* p = w_.room(5 + 34);
            std::memcpy(p, kGroupCodeLines[size_t(code)].data(), 5);
            p += 5;
            std::memcpy(p, printed.data(), 32);
            p += printed.size();
            *p++ = '\r';
            *p++ = '\n';
            return w_.commit(p);
        }
        groupCode(code);
        w_.ascii(printed);
        w_.ascii("\r\n"sv);
    }
    // Bytes known to be ASCII, as they are.
    void ascii(std::string_view s) { w_.ascii(s); }
    void variable(const char* name) { group(9, name); }
    std::string bytes() && { return std::move(w_).bytes(); }
    void finish() { w_.finish(); }
    // The text of `later`, made on its own, as if it had been written here.
    void append(DxfOut&& later) { w_.append(std::move(later.w_)); }

  private:
    // The code's line, blanks before its digits.
    void groupCode(int code) {
        if (code >= 0 && code < 1000) return w_.ascii({kGroupCodeLines[size_t(code)].data(), 5});
        char line[16];
        char* end = std::to_chars(line, line + 14, code).ptr;
        *end++ = '\r';
        *end++ = '\n';
        w_.ascii({line, size_t(end - line)});
    }
    vb::Cp932Writer w_;
};

void DxfTables(DxfOut& o) {
    struct Var {
        const char* name;
        int code;
        const char* value;
    };
    static const Var vars[] = {
        {"$GRIDMODE", 70, "0"},       {"$GRIDUNIT", 10, "0."},       {"", 20, "0."},
        {"$ORTHOMODE", 70, "     0"}, {"$REGENMODE", 70, "     1"},  {"$LTSCALE", 40, " 2000"},
        {"$OSMODE", 70, "     0"},    {"$ATTMODE", 70, "     1"},    {"$TEXTSIZE", 40, " 100."},
        {"$TEXTSTYLE", 7, "MONOTXT"}, {"$CELTYPE", 6, "CONTINUOUS"}, {"$CECOLOR", 62, "     4"},
        {"$USERR1", 40, " 581200"},   {"$USERR2", 40, "-32050"},     {"$USERR3", 40, "-32050"},
        {"$USERR4", 40, " 32050"},    {"$USERR5", 40, " 32050"},
    };
    for (const Var& v : vars) {
        if (*v.name) o.variable(v.name);
        o.group(v.code, v.value);
    }
    o.group(0, "ENDSEC");
    o.group(0, "SECTION");
    o.group(2, "TABLES");

    struct LineType {
        const char* name;
        const char* description;
        const char* count;
        const char* length;
        std::vector<const char*> elements;
    };
    const LineType types[] = {
        {"CONTINUOUS", "実線 (Solid line)", "     0", "0.0", {}},
        {"HIDDEN", "破線 ( _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ )", "     2", "5.0", {"3.75", "-1.25"}},
        {"DOT", "点線 (.................................)", "     2", "2.5", {"1.25", "-1.25"}},
        {"DASHDOT",
         "一点鎖線 (__ . __ . __ . __ . __ . __ .)",
         "     4",
         "10.0",
         {"6.25", "-1.25", "1.25", "-1.25"}},
    };
    o.group(0, "TABLE");
    o.group(2, "LTYPE");
    o.group(70, "     4");
    for (const LineType& t : types) {
        o.group(0, "LTYPE");
        o.group(2, t.name);
        o.group(70, "    64");
        o.group(3, t.description);
        o.group(72, "    65");
        o.group(73, t.count);
        o.group(40, t.length);
        for (const char* e : t.elements) o.group(49, e);
    }
    o.group(0, "ENDTAB");

    struct Layer {
        const char* name;
        const char* flags;
        const char* colour;
        const char* type;
    };
    static const Layer layers[] = {
        {"0", "     0", "     7", "CONTINUOUS"},   {"1", "    64", "     7", "CONTINUOUS"},
        {"2", "    64", "     7", "HIDDEN"},       {"5", "    64", "     7", "CONTINUOUS"},
        {"6", "    64", "     7", "HIDDEN"},       {"90", "    64", "     7", "CONTINUOUS"},
        {"120", "    64", "     7", "CONTINUOUS"}, {"20", "    64", "     7", "CONTINUOUS"},
        {"25", "    64", "     7", "CONTINUOUS"},  {"40", "    64", "     1", "DASHDOT"},
        {"50", "    64", "     1", "CONTINUOUS"},  {"60", "    64", "     3", "CONTINUOUS"},
        {"70", "    64", "     3", "CONTINUOUS"},  {"80", "    64", "     3", "CONTINUOUS"},
        {"85", "    64", "     3", "CONTINUOUS"},  {"100", "    64", "     7", "CONTINUOUS"},
    };
    o.group(0, "TABLE");
    o.group(2, "LAYER");
    o.group(70, "     16");
    for (const Layer& l : layers) {
        o.group(0, "LAYER");
        o.group(2, l.name);
        o.group(70, l.flags);
        o.group(62, l.colour);
        o.group(6, l.type);
    }
    o.group(0, "ENDTAB");

    o.group(0, "TABLE");
    o.group(2, "STYLE");
    o.group(70, "     2");
    for (const char* name : {"MONOTXT", "BIGFONT"}) {
        const bool big = std::string(name) == "BIGFONT";
        o.group(0, "STYLE");
        o.group(2, name);
        o.group(70, "    64");
        o.group(40, "0.");
        o.group(41, "0.");
        o.group(50, "0.");
        o.group(71, "     0");
        o.group(42, big ? "300." : "100.");
        o.group(3, "txt");
        o.group(4, big ? "BIGFONT" : "");
    }
    o.group(0, "ENDTAB");
    o.group(0, "ENDSEC");
    o.group(0, "SECTION");
    o.group(2, "BLOCKS");
    o.group(0, "ENDSEC");
    o.group(0, "SECTION");
    o.group(2, "ENTITIES");
}

// The groups that every entity of a kind begins with, made once: its name, its layer and
// its line type. Empty for a kind without an entity.
const std::string& entityHead(int kind) {
    static const std::array<std::string, 10> heads = [] {
        std::array<std::string, 10> h;
        for (int k = 1; k < int(h.size()); ++k) {
            DxfOut o(64);
            switch (k) {
                case kDumLine:
                case kDumDotted:
                case kDumDashDot:
                case kDumLine2:
                    o.group(0, "LINE");
                    o.group(8, dxfLayerOf(k));
                    if (k == kDumDotted) o.group(6, "DOT");
                    if (k == kDumDashDot) o.group(6, "DASHDOT");
                    break;
                case kDumCircle:
                case kDumCircle2:
                    o.group(0, "CIRCLE");
                    o.group(8, dxfLayerOf(k));
                    break;
                case kDumArc:
                    o.group(0, "ARC");
                    o.group(8, "1");
                    break;
                default:
                    o.group(0, "TEXT");
                    o.group(8, "90");
                    break;
            }
            h[size_t(k)] = std::move(o).bytes();
        }
        return h;
    }();
    static const std::string none;
    return kind > 0 && size_t(kind) < heads.size() ? heads[size_t(kind)] : none;
}

void entity(DxfOut& o, const DxfDumRecord& r, const DxfWriteOptions& options,
            std::string_view dum) {
    const auto& v = r.v;
    auto slot = [&](int code, size_t i) { o.slot(code, r, i, dum); };
    o.ascii(entityHead(r.kind));
    switch (r.kind) {
        case kDumLine:
        case kDumDotted:
        case kDumDashDot:
        case kDumLine2:
            slot(10, 0);
            slot(20, 1);
            slot(11, 2);
            slot(21, 3);
            return;
        case kDumCircle:
        case kDumCircle2:
            slot(10, 0);
            slot(20, 1);
            slot(40, 2);
            return;
        case kDumArc:
            slot(10, 0);
            slot(20, 1);
            slot(40, 2);
            slot(50, 3);
            slot(51, 4);
            return;
        case kDumTextAngle: {
            slot(10, 0);
            slot(20, 1);
            slot(40, 3);
            o.group(1, r.text);
            // The fit point lies one millimetre a character along the text.
            bool alongX, alongY;
            if (options.textSlot == TextSlot::DirectionCode) {
                alongX = v[2] == kTextCodeHorizontal;
                alongY = v[2] == kTextCodeVertical;
                if (alongY) o.group(50, "90.");
            } else {
                alongX = v[2] == 0;
                alongY = !alongX;
                if (v[2] > 0) slot(50, 2);
            }
            o.group(41, ".727272");
            o.group(7, "MONOTXT");
            o.group(72, "     5");
            const double run = 100.0 * textLength(r.text);
            if (alongX)
                o.number(11, v[0] + run);
            else
                slot(11, 0);
            if (alongY)
                o.number(21, v[1] + run);
            else
                slot(21, 1);
            return;
        }
        case kDumTextLevel:
            slot(10, 0);
            slot(20, 1);
            slot(40, 2);
            o.group(1, r.text);
            o.group(7, "BIGFONT");
            return;
        default:
            return;
    }
}

}  // namespace

std::string dxfLayerOf(int kind) {
    switch (kind) {
        case kDumLine:
        case kDumDotted:
        case kDumDashDot:
        case kDumCircle:
        case kDumArc:
            return "1";
        case kDumLine2:
        case kDumCircle2:
            return "120";
        case kDumTextAngle:
        case kDumTextLevel:
            return "90";
        default:
            return {};
    }
}

void DumExtent::takeText(const DxfDumRecord& r, TextSlot slot) {
    const auto& v = r.v;
    if (r.kind == kDumTextAngle) {
        // Fitted to one millimetre a character along its direction, its height across.
        const double run = 100.0 * textLength(r.text), h = std::abs(v[3]);
        const double deg =
            slot == TextSlot::DirectionCode ? (v[2] == kTextCodeVertical ? 90 : 0) : v[2];
        const double a = deg * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
        for (auto [u, w] : {std::pair{0.0, 0.0}, {run, 0.0}, {0.0, h}, {run, h}})
            point(v[0] + u * c - w * s, v[1] + u * s + w * c);
    } else if (r.kind == kDumTextLevel) {
        const double h = std::abs(v[2]);
        point(v[0], v[1]);
        point(v[0] + h * textLength(r.text), v[1] + h);
    }
}

DumExtent dumExtent(const std::vector<DxfDumRecord>& records, int hx, int hy, TextSlot slot) {
    DumExtent e = DumExtent::ofSheet(hx, hy);
    for (const DxfDumRecord& r : records) e.take(r, slot);
    return e;
}

namespace {

void writeDxf(DxfOut& o, const std::vector<DxfDumRecord>& records, const DumExtent& e, int hx,
              int hy, const DxfWriteOptions& options, std::string_view dum) {
    o.group(0, "SECTION");
    o.group(2, "HEADER");
    o.group(999, "DXFOUT for MORVANE");
    // The texts are CP932: a reader on another system takes them so only when told, and takes
    // the code page only once it knows the file's version (R12), which has one.
    o.variable("$ACADVER");
    o.group(1, "AC1009");
    o.variable("$DWGCODEPAGE");
    o.group(3, "ANSI_932");
    o.variable("$INSBASE");
    o.group(10, "0.");
    o.group(20, "0.");
    // The extent holds every entity, the limits are the sheet.
    const std::array<std::array<double, 3>, 4> limits = {{
        {0, std::floor(e.x0), std::floor(e.y0)},
        {1, std::ceil(e.x1), std::ceil(e.y1)},
        {2, double(-hx), double(-hy)},
        {3, double(hx), double(hy)},
    }};
    static const char* const names[] = {"$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX"};
    for (const auto& l : limits) {
        o.variable(names[int(l[0])]);
        o.number(10, l[1]);
        o.number(20, l[2]);
    }
    DxfTables(o);
    // A large sheet's entities are made in pieces here and on a thread beside, and written here
    // in order.
    writeInPieces(o, Pieces(records.size()), 140,
                  [&](DxfOut& into, size_t, size_t from, size_t to) {
                      for (size_t i = from; i < to; ++i) entity(into, records[i], options, dum);
                  });
    o.group(0, "ENDSEC");
    o.group(0, "EOF");
}

}  // namespace

std::string dxfFileBytes(const std::vector<DxfDumRecord>& records, int hx, int hy,
                         const DxfWriteOptions& options, std::string_view dum) {
    // Room for the usual entity of a record (about 100 bytes) and the tables.
    DxfOut o(records.size() * 140 + 16384);
    writeDxf(o, records, dumExtent(records, hx, hy, options.textSlot), hx, hy, options, dum);
    return std::move(o).bytes();
}

void writeDxfFile(const std::vector<DxfDumRecord>& records, const DumExtent& extent, int hx, int hy,
                  const DxfWriteOptions& options, std::string_view dum,
                  const vb::Cp932Writer::Sink& write) {
    DxfOut o(write);
    writeDxf(o, records, extent, hx, hy, options, dum);
    o.finish();
}

}  // namespace brak
