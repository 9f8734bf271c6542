// The HP-GL / HP-GL/2 interpreter: one object holding the whole interpreter state, from the
// lexer through the graphics state and command handlers to the rasteriser that feeds a sink.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/files.h"
#include "plotview/interp/host.h"
#include "plotview/interp/options.h"
#include "plotview/raster/sink.h"

namespace garvine {

struct GlyphPoint {
    int x, y, flag;
};

// The built-in stroke-font glyph of a code (codes outside 0..127 draw nothing).
std::span<const GlyphPoint> strokeGlyph(int code);

struct LineTypeEntry {
    int count = 0;
    std::array<std::uint8_t, 20> pct{};
};

struct PatternState {
    int lineType = 9;
    int lengthMode = 1;  // 0 millimetres, 1 percent of the P1-P2 diagonal
    double patternLength = 4.0;
    double patternPixels = 0;
    int element = 1;
    int steps = 0;
    double fraction = 0, accumulator = 0;
    int count = 0;
    std::array<long, 20> length{};
    // A pattern whose length gives fewer pixels than it has elements, which the device cannot
    // draw, is drawn as the solid line: each of its dashes a pixel would cost a segment a pixel.
    bool finerThanPixels = false;
};

struct SizeRecord {
    int kind = 1;  // 0 absolute mm, 1 relative percent, 2 user units
    double w = 0.75, h = 1.5;
};

struct FontDef {
    int charSet = 0, spacing = 0, posture = 0, weight = 1, typeface = 48;
    double pitch = 9, points = 11.5;  // characters an inch, and the height in points
};

struct Vertex {
    double x, y, flag;
};

struct PatternSlot {
    int rows = 0, cols = 0;
    std::vector<std::uint8_t> bytes;
};

class Interpreter {
  public:
    // `settingsFolder` holds the paper database; with none (empty) the built-in records serve.
    Interpreter(PlotHost& host, DrawingSink& sink, std::string settingsFolder);

    // The parameter-file road: splits the file into words and runs every plot it names.
    void ReadParamFile(const std::string& path);
    // The same for the parameter file's bytes.
    void runParamText(const std::string& bytes);
    // Runs one plot per input file named in the words (word 0 is the program word).
    void RasterMain(const std::vector<std::string>& words);
    // Tests and tools: interpret `plot` with the option words `words` (no "-IN").
    void runString(const std::string& plot, const std::vector<std::string>& words);
    // The same for a plot read in blocks from the regular file open on `fd`, so that the file is
    // never held whole; it is closed when the run ends.
    void runFile(vb::Descriptor fd, const std::vector<std::string>& words);

    // Lays the plot's page on the sheet a quarter turn further counterclockwise than its own
    // rotation, for a page the sheet holds only turned. Kept from run to run.
    void setPageTurned(bool turned) { pageTurned_ = turned; }
    // Whether the run's sheet cut any of what it drew (its hard-clip limits, not an input window).
    bool cutBySheet() const { return cutBySheet_; }
    // The share of the run's lines and fills that the sheet cut, wholly or in part: 0 when it
    // held them all (or drew nothing), 1 when it cut every one.
    double cutShare() const {
        const long all = figuresShown_ + figuresCut_;
        return all > 0 ? double(figuresCut_) / double(all) : 0;
    }

    // The work one plot may cost, the sink's included (DrawingSink::work), in the units of
    // dxf::workBudget (about a nanosecond each); 0, the default: plotWorkBudget of the plot's
    // size. A plot that costs more draws what the budget paid for, stops and says so.
    void setWorkBudget(long long units) { workGiven_ = units; }
    // The work a plot file of `bytes` bytes may cost: what a drawing file of its size may
    // (dxf::workBudget, about a second for any file up to 50 MB), or a microsecond a byte, as
    // much as a large sheet's plot takes to draw through a printer's painter.
    static long long plotWorkBudget(long bytes);
    static constexpr long long kWorkPerPlotByte = 1000;
    // A job that runs the plot `runs` times gives each run its share of that default budget.
    void shareWorkBudget(int runs) { workShares_ = std::max(1, runs); }
    // The work the last plot cost, and whether it ran out of its budget.
    long long workSpent() const { return workSpent_ + sink_.work(); }
    bool overBudget() const { return overBudget_; }

    // Read access for tests and tools.
    const PlotOptions& options() const { return opt_; }
    double p1x() const { return p1x_; }
    double p1y() const { return p1y_; }
    double p2x() const { return p2x_; }
    double p2y() const { return p2y_; }
    double clipXMin() const { return hcXMin_; }
    double clipXMax() const { return hcXMax_; }
    double clipYMin() const { return hcYMin_; }
    double clipYMax() const { return hcYMax_; }
    double penUserX() const { return penUX_; }
    double penUserY() const { return penUY_; }
    double penPlotterX() const { return penPX_; }
    double penPlotterY() const { return penPY_; }
    int currentPen() const { return curPen_; }
    int currentPenWidth() const { return curPenWidth_; }
    int penWidth(int pen) const { return penWidths_[pen]; }
    int rotation() const { return rotation_; }
    int languageLevel() const { return level_; }
    bool scalingOn() const { return scalingOn_; }
    int lineType() const { return pat_.lineType; }
    const PatternState& pattern() const { return pat_; }
    const LineTypeEntry& lineTypeEntry(int n) const { return curLt_[n + 8]; }
    int fillType() const { return fillType_; }
    double hatchSpacing(int i) const { return hatchSpacing_[i]; }
    double hatchAngle(int i) const { return hatchAngle_[i]; }
    const SizeRecord& sizeRecord(int set) const { return size_[set]; }
    int currentSet() const { return charSetSel_; }
    int labelOrigin() const { return labelOrigin_; }
    double labelAngle() const;
    const std::array<GlyphPoint, 20>& GetUserCharTable() const { return ucTable_; }
    const std::string& labelBuffer() const { return labelBuffer_; }
    const std::vector<GlyphPoint>& downloaded(int code) const { return dl_[code]; }
    const PenColours& colours() const { return colours_; }
    bool pageDrawn() const { return pageDrawn_; }
    int paramCount() const { return paramCount_; }
    double realParam(int i) const { return realParams_[i]; }
    int intParam(int i) const { return intParams_[i]; }
    const std::array<double, 12>& paperRecord() const { return paper_; }
    int numberOfPens() const { return numberOfPens_; }
    int warningCount() const { return warningsTotal_; }
    int chordMode() const { return chordMode_; }
    const std::string& commandName() const { return cmdName_; }
    int labelTerminator() const { return labelTerm_; }
    int terminatorMode() const { return termMode_; }
    double extraSpacingX() const { return escX_; }
    double extraSpacingY() const { return escY_; }
    int polygonVertexCount() const { return int(poly_.size()); }
    double userScaleX() const { return scaleFx_; }
    double userScaleY() const { return scaleFy_; }
    bool inputWindowOn() const { return iwOn_; }
    int textPath() const { return labelPath_; }
    double slant() const { return slant_; }

    // Library helpers exposed for tests.
    // Halves away from zero (floor(v + 0.5) at and above 0, ceil(v - 0.5) below), saturated to
    // plus or minus 2e9; not a number and the infinities give 0.
    [[gnu::always_inline]] static int roundHalfAway(double v) {
        if (v >= 0) return v <= 2e9 ? int(v + 0.5) : (v == HUGE_VAL ? 0 : 2000000000);
        if (v < 0) return v >= -2e9 ? int(v - 0.5) : (v == -HUGE_VAL ? 0 : -2000000000);
        return 0;
    }
    void UserToPlotter(double& x, double& y) const;
    void PlotterToDevice(int& x, int& y) const;
    static int clipLine(double& x1, double& y1, double& x2, double& y2, double wx1, double wy1,
                        double wx2, double wy2);

  private:
    static constexpr size_t kPushBack = 8;          // characters a reader may push back
    static constexpr size_t kInputBlock = 1 << 16;  // bytes of a plot file read at a time
    using Handler = int (Interpreter::*)();
    struct Row {
        char second;
        Handler handler;
        int kind, max, level;
    };
    static const std::vector<Row>& GlCommandTable(char first);
    // The command of two upper-case letters (its first row in GlCommandTable), or null.
    static const Row* commandRow(char first, char second);
    [[gnu::noinline, gnu::cold]] static std::array<const Row*, 26 * 26> commandRows();

    // ---- options
    void ResetOptions();
    void BindViewSize();
    void ParseOptions(const std::vector<std::string>& words);
    void RunOnePlot(const std::vector<std::string>& words);
    void openInput(const std::string& path);
    // The plot is read from `f`, from its start.
    void useInput(vb::Descriptor f);
    // A run of runString or runFile: the options read from the words, then (runPlot) the plot
    // from the input set between the two.
    void prepareRun(const std::vector<std::string>& words);
    void runPlot();

    // ---- lexer and reports
    int GlReadChar() {
        if (cur_ == end_ && !refillInput()) return -1;
        const int c = *cur_++;
        if (++charsRead_ >= nextReport_) reportProgress(charsRead_, fileSize_);
        return c;
    }
    // Pushes back the character just read (up to kPushBack of them in a row).
    void GlUnreadChar(int c) {
        if (c < 0) return;
        --cur_;
        --charsRead_;
    }
    bool refillInput();
    void startInput(const unsigned char* begin, const unsigned char* end, long size);
    int skipSeparators();
    int GlReadToken(std::string& buf);
    int readTokenByCharacters(std::string& buf);
    // A token read where it lies in the block, the quick road of GlReadToken: None when it is
    // left to the reader by characters, Ended for a list's terminator (read).
    struct PlainToken {
        enum Kind { None, Whole, Other, Ended } kind = None;
        const char* start = "";
        size_t size = 0;
        double value = 0;  // Whole: the number
        int end = -1;      // the character that ended it
    };
    const unsigned char* plainLimit() const;
    const unsigned char* plainToken(const unsigned char* p, const unsigned char* limit,
                                    PlainToken& t);
    void takePlain(const unsigned char* next, int end);
    PlainToken scanPlainToken();
    // The next token of a list: 1 a number (v), 0 a token that is no number, -1 none, the
    // list's end (`result` is then what GlReadToken returns).
    int readRealToken(int& result, double& v);
    int GlReadRealList(int max);
    // Up to `max` numbers into realParams_ and, `wholeToo`, rounded into intParams_.
    int GlReadRealsUpTo(int max, bool wholeToo = true);
    // The next point of a coordinate list, read as GlReadRealsUpTo(2, false) reads it.
    int readPoint();
    int GlReadIntsUpTo(int max);
    int GlSkipParameters();
    int GlReadLabelText(std::string& buf);
    bool exponentAhead(const std::string& buf);
    bool tokenReal(const std::string& t, double& v) const;
    bool tokenInt(const std::string& t, long& v) const;
    // The character read next, handed to what the job is in.
    int GlDispatcher(int c) { return disp_ == Disp::Command ? parseGl(c) : dispatchOther(c); }
    int dispatchOther(int c);
    // In HP-GL: a command's letter, an escape, or a character between commands (passed over).
    int parseGl(int c) {
        paramCount_ = 0;
        if (c == 27) {
            disp_ = Disp::Escape;
            return c;
        }
        return (c | 0x20) >= 'a' && (c | 0x20) <= 'z' ? parseCommand(c) : c;
    }
    int parseCommand(int first);
    int GlEscape(int c);
    int GlEscapePercent();
    int GlEscapeDot(int c);
    void leaveEscape();
    int pclValue(double& v);
    int pclSequence(int parameterised);
    int pclText(int c);
    int pjlText(int c);
    long passLineEnds();
    void RunPlotFile();
    std::string prefixed(const std::string& text) const;
    void ReportWarning(const std::string& text);
    bool ReportCommandError(const std::string& text);
    void ReportParamCountError(const std::string& suffix);
    void ReportRangeError(const std::string& suffix);
    [[noreturn]] void FatalError(const std::string& text);
    [[noreturn]] void SystemError(const std::string& text);
    void flushWarningSummary();
    void reportProgress(long pos, long size);

    // ---- graphics state
    void SetP1P2(int kind);
    void SetUserScaling(double xmin, double xmax, double ymin, double ymax);
    void ScalingOff();
    void MovePen(double x, double y);
    void DrawTo(double x, double y);
    // A point of the pen's path: its plotter units and, when it lies within the hard-clip area
    // (after the rotation, with no input window), its device pixel. A path's lines take each
    // point's conversions once, however many lines meet at it.
    struct PathPoint {
        double x, y;  // plotter units, before the rotation
        int dx = 0, dy = 0;
        bool inside = false;
    };
    [[gnu::always_inline]] PathPoint pathPoint(double ux, double uy) const {
        UserToPlotter(ux, uy);
        return plotterPoint(ux, uy);
    }
    // The same point given in plotter units.
    PathPoint plotterPoint(double x, double y) const;
    // The line between two points of the path, as PlotLine draws it between their plotter
    // units (not `typed`: solid, as a label's strokes are).
    void pathLine(const PathPoint& a, const PathPoint& b, bool typed = true);
    // The lines between each point of a path and the next, as pathLine draws them one by one.
    void pathLines(std::span<const PathPoint> points);
    // The pen's point as the last coordinate list left it, kept for the next list while no
    // other command comes between them that could change the conversions.
    struct KeptPen {
        double ux, uy;
        PathPoint p;
        bool kept = false;
    } keptPen_;
    // The pen moved to the user point (x, y), which is `p`.
    void placePen(double x, double y, const PathPoint& p) {
        penUX_ = x, penUY_ = y;
        penPX_ = carX_ = p.x;
        penPY_ = carY_ = p.y;
    }
    double P1P2Length() const;
    double P1P2DeviceLength() const;
    int PenMillimetresToPixels(double mm) const;
    double ChordAngle(double tol, double r) const;
    void DrawSymbolAtPen(char c);
    void MarkDrawn() {
        if (!polygonMode_) pageDrawn_ = true;
    }
    int CurrentUnitsKind() const { return scalingOn_ ? 2 : 1; }
    void SelectPatternSlot(int slot);
    void DefaultPatternSlot(int slot, int value);

    // ---- defaults
    void InitInterpreter();
    void SetHardClipLimits();
    void ResetGraphics();
    void ApplyDefaults();
    void SetPenColourRgb(int pen, double r, double g, double b);
    void callDefault(Handler h);

    // ---- pen lines
    void setDeviceScale();
    void PlotLine(double x1, double y1, double x2, double y2);
    void traceLine(double x1, double y1, double x2, double y2, bool typed);
    // The end of traceLine: the line between two device pixels, in the line type when `typed`.
    void deviceLine(int x1, int y1, int x2, int y2, bool typed) {
        if (!typed || pat_.lineType == 9)
            outSegment(x1, y1, x2, y2, curPen_);
        else
            patternSegment(x1, y1, x2, y2);
    }
    bool clipToInputWindow(double& x1, double& y1, double& x2, double& y2) const;
    void inputWindowPlotter(double& x1, double& y1, double& x2, double& y2) const;
    void rotatePoint(double& x, double& y) const;
    // The point that rotatePoint takes to (x, y).
    void unrotatePoint(double& x, double& y) const;
    void outSegment(int x1, int y1, int x2, int y2, int pen) {
        if (opt_.outputMode != 0 || !spend(kSegmentWork) || pen <= 0 || pen > 255) return;
        sink_.segment(x1, y1, x2, y2, pen, curPenWidth_, segmentColour(pen));
    }
    // The colour a segment of the pen is drawn in: the pen's, or a shaded fill's level of it.
    Rgb segmentColour(int pen) const {
        return shading_ < 100 ? shadedColour(pen) : colours_.pen[size_t(pen)];
    }
    Rgb shadedColour(int pen) const;
    // A solid fill's scan lines, handed to the sink at once.
    void outFill(const std::vector<FillRun>& runs, int pen);
    void patternSegment(int x1, int y1, int x2, int y2);
    void dashSegment(int x1, int y1, int x2, int y2, int pen);
    int patternStep(int pen);
    // Up to `most` steps after the last patternStep that give what it gave, taken at once (they
    // only count on in its element); how many.
    long patternStepsAlike(long most);
    void startPattern();
    double patternLengthPixels() const;
    void fitAdaptivePattern(int x1, int y1, int x2, int y2);
    void zeroFixup();
    void initLineTypes();
    void resetLineTypes();
    void toDefaultLt(int n);
    void plotUserLine(double x0, double y0, double x1, double y1);

    // ---- work budget
    // The interpreter's own work, in the units of dxf::workBudget: a segment handed on (its
    // drawing is the sink's work), a line clipped, an edge tested against a hatch line or a scan
    // row, a step of a curve, a symbol laid out. What lies off the sheet is clipped away and
    // costs no drawing.
    static constexpr long long kSegmentWork = 20, kLineWork = 15, kCrossingWork = 4,
                               kCurveStepWork = 30, kSymbolWork = 150;
    // Adds `w` to the plot's work; false once the budget is spent or the plot was stopped:
    // what costs more is not done.
    bool spend(long long w) {
        workSpent_ += w;
        return workSpent_ < nextCheck_ || checkWork();
    }
    // Every kCheckEvery units of the own work, and whenever the own work alone is over: events
    // run, a cancel stops the plot, and the work done, the sink's included, is held against the
    // budget. False once the plot is stopped.
    bool checkWork();
    static constexpr long long kCheckEvery = 4096;
    // The work is spent or the user stopped the plot: nothing more is read or drawn.
    bool stopped() const { return cancelled_ || overBudget_; }
    void startBudget();

    // ---- polygon fill
    int setVertex(double x, double y, int upDown, int code, int penDown);
    int setVertexUp(double x, double y, int upDown, int code) {
        return setVertex(x, y, upDown, code, 1);
    }
    int addUserVertex(double x, double y);
    int addVertex(double x, double y);
    void FillPolygon(std::vector<Vertex> table);
    void hatchPolygon(const std::vector<Vertex>& table, double angle);
    // Where a line in plotter units (before the rotation) can show: the input window, and the
    // sheet's hard-clip area turned back. A box that a line meets only as clipLine would: a line
    // wholly to one side of it misses it.
    struct Reach {
        struct Box {
            double x0 = -HUGE_VAL, y0 = -HUGE_VAL, x1 = HUGE_VAL, y1 = HUGE_VAL;
            bool meets(double ax, double ay, double bx, double by) const {
                return !((ax < x0 && bx < x0) || (ax > x1 && bx > x1) || (ay < y0 && by < y0) ||
                         (ay > y1 && by > y1));
            }
        } window, sheet;
    };
    Reach hatchReach() const;
    void drawPolygonEdges();
    void fillRect(double x1, double y1, double x2, double y2);
    void fillTable(bool convert);
    // The level in percent at which the fill type fills solid (FT 1 and 2: 100, FT 10 its
    // shading level), or -1 for the types that hatch or leave a shape empty.
    int fillShade() const;
    // Runs a solid fill in the pens' colours at the fill type's level.
    void shadedFill(const std::function<void()>& fill);
    double hatch2pu(int index) const;
    void SetAnchor(double x, double y);
    void GetAnchor(double& x, double& y) const;
    void hatchRectangle(double x0, double y0, double x1, double y1, double s, double angle);
    void ResetFillType();
    void pmClose();

    // ---- labels
    void drawLabel(const std::string& text);
    void drawLabelPiece(const std::string& text, double& px, double& py);
    void drawGlyphs(const std::string& text, double& px, double& py);
    void sizeFactors(double& W, double& H) const;
    // The character size and the label direction that glyph-unit vectors are scaled and turned
    // by, taken once for a whole label.
    struct GlyphFrame {
        double w, h;
        bool turned = false;
        double c = 1, s = 0;
        void apply(double& x, double& y) const {
            x = x * w / 64, y = y * h / 64;
            if (turned) {
                const double nx = x * c - y * s, ny = x * s + y * c;
                x = nx, y = ny;
            }
        }
    };
    GlyphFrame glyphFrame() const;
    void transformVector(double& x, double& y) const { glyphFrame().apply(x, y); }
    int ParseUserCharacter();

    // ---- handlers
    int hNop() { return 0; }
    int hIN();
    int hDF();
    int hIP();
    int hIR();
    int hSC();
    int hIW();
    int hRO();
    int hPS();
    void usePageFrame();
    void enterFromPcl();
    int hPG();
    int hAF();
    int hBP();
    int hSP();
    int hPC();
    int hCR();
    int hNP();
    int hMC();
    int hMT();
    int hST();
    int hCO();
    int hIC();
    int hWD();
    int hPA();
    int hPR();
    int hPU();
    int hPD();
    int coordinateLoop(int action);
    int hPE();
    int peDecode(int base, double& out, bool& stored);
    int hSM();
    int hPM();
    int hEP();
    int hFP();
    int hLT();
    int hUL();
    int hLA();
    int hPW();
    int hWU();
    int hTL();
    int hXT();
    int hYT();
    int hAA();
    int hAR();
    int arcCommand(bool relative);
    int hBZ();
    int hBR();
    int bezierCommand(bool relative);
    void flattenBezier(const std::array<double, 8>& p);
    int hAT();
    int hRT();
    int ThreePointArc(bool relative);
    int hCI();
    int hCT();
    int hEA();
    int hER();
    int hRA();
    int hRR();
    int drawRectangle(bool relative, bool fill);
    int hEW();
    int hWG();
    int drawWedge(bool fill);
    void tessellateArc(double r, double step, double a0, double a1, double& ex, double& ey,
                       int mode);
    void minimumStep(double r, double& step) const;
    // The cosine and sine of an angle, kept for the angles met last: a plot's curves mostly
    // step through the same angles from the same starts.
    void cosSin(double radians, double& c, double& s);
    long radiusToDevice(long length) const;
    int hFT();
    int hAC();
    int hPT();
    int hRF();
    int hUF();
    int hLB();
    int hBL();
    int hPB();
    int hDT();
    int hTD();
    int hDI();
    int hDR();
    int direction(int kind);
    int hDU();
    int hDV();
    int hSI();
    int hSR();
    int hSU();
    int hSL();
    int hES();
    int hLO();
    int hCP();
    int hCF();
    int hSS();
    int hSA();
    int hSD();
    int hAD();
    int fontDefinition(int set);
    void fontDefaults(int set);
    void useFontSize(int set);
    int hDL();
    int hUC();

    // ---- collaborators
    PlotHost& host_;
    DrawingSink& sink_;
    std::string settingsFolder_;

    // ---- option block
    PlotOptions opt_;

    // ---- input and lexer
    // The plot's characters: a plot in memory is read where it lies; a file is read in blocks
    // into chunk_, which keeps the last characters of the block before for pushing back.
    vb::Descriptor in_;
    std::unique_ptr<unsigned char[]> chunk_;
    const unsigned char* cur_ = nullptr;
    const unsigned char* end_ = nullptr;
    long fileSize_ = 0, charsRead_ = 0;
    long nextReport_ = 0;  // the next count of characters read at which the percentage changes
    int lastPercent_ = -1;
    long sincePump_ = 0;
    enum class Disp { Command, Escape, Dot, Pcl, Pjl } disp_ = Disp::Command;
    bool pclText_ = false;  // between escape sequences the job is PCL, not HP-GL
    std::string cmdName_ = "  ";
    int pageAdvancePending_ = 0;
    int paramCount_ = 0;
    std::array<double, 32> realParams_{};
    std::array<int, 32> intParams_{};
    std::string token_;
    int lastEnd_ = -1;
    bool lastEmpty_ = false;
    int labelTerm_ = 3, termMode_ = 1;
    int level_ = 1;
    int warningsShown_ = 0, warningsTotal_ = 0, errorsShown_ = 0;
    // The reports this run has shown (a command error only when it was continued): one that
    // comes again is counted into the closing summary, not shown again.
    std::unordered_set<std::string> reportsShown_;
    bool cancelled_ = false;
    long long workGiven_ = 0, workBudget_ = 0, workSpent_ = 0;
    long long nextCheck_ = 0;  // the own work at which checkWork is due
    int workShares_ = 1;
    bool overBudget_ = false;

    // ---- graphics state
    std::array<double, 12> paper_{};
    double hcXMin_ = 0, hcXMax_ = 0, hcYMin_ = 0, hcYMax_ = 0;
    // The emulated plotter's paper, which a PS page of an HP-GL/2 job lies within.
    std::array<double, 12> paperSheet_{};
    std::array<double, 4> sheetClip_{};  // its hard-clip limits: x min, x max, y min, y max
    // Where the origin of the plotter units lies in the sheet's units: 0, 0 on the emulated
    // plotter; after PS the lower left corner of the hard-clip area.
    long long frameX_ = 0, frameY_ = 0;
    bool pageFrame_ = false;  // the origin lies at the hard-clip area's lower left corner
    double p1x_ = 0, p1y_ = 0, p2x_ = 0, p2y_ = 0;
    bool scalingOn_ = false;
    double uwXMin_ = 0, uwXMax_ = 1, uwYMin_ = 0, uwYMax_ = 1;
    double scaleFx_ = 1, scaleFy_ = 1;
    // Their inverses where a factor is a power of two (the common quarter of a unit), whose
    // product gives the quotient exactly; else 0.
    double perFx_ = 1, perFy_ = 1;
    bool iwOn_ = false;
    int iwUnits_ = 1;
    double iwX1_ = 0, iwY1_ = 0, iwX2_ = 0, iwY2_ = 0;
    int rotation_ = 0;
    bool pageTurned_ = false, cutBySheet_ = false;
    // The lines and fills that reached the sheet whole, and those it cut.
    long figuresShown_ = 0, figuresCut_ = 0;
    void sheetCut(bool cut) {
        if (cut)
            cutBySheet_ = true, ++figuresCut_;
        else
            ++figuresShown_;
    }
    double penUX_ = 0, penUY_ = 0, penPX_ = 0, penPY_ = 0, carX_ = 0, carY_ = 0;
    int penDown_ = 0, curPen_ = 1, relativeMode_ = 0;
    SizeRecord size_[2];
    FontDef font_[2];
    int charSetSel_ = 0;
    int dirKind_ = 0;
    double dirRun_ = 1, dirRise_ = 0;
    double escX_ = 0, escY_ = 0;
    int labelOrigin_ = 1;
    int chordMode_ = 0;
    int widthUnits_ = 0;
    double tickPlus_ = 0.5, tickMinus_ = 0.5;
    std::array<PatternSlot, 9> slots_;
    PatternSlot workingPattern_;
    bool pageDrawn_ = false;
    PenColours colours_;
    double crMin_[3] = {0, 0, 0}, crMax_[3] = {255, 255, 255};
    int numberOfPens_ = 2, mergeControl_ = 0, mediaType_ = 0;
    std::string pictureName_;
    int copyCount_ = 1, fileDisposition_ = 0, plotUnfinished_ = 0;

    // ---- vectors and polygons
    int polygonMode_ = 0, polygonPenSave_ = 0, subStart_ = 1;
    double subFirstX_ = 0, subFirstY_ = 0, lastVX_ = 0, lastVY_ = 0;
    int symbolMode_ = 0;
    char symbolChar_ = 0;
    std::array<int, 256> penWidths_{};
    int curPenWidth_ = 1;
    int lineEnds_ = 1, lineJoins_ = 1;
    double miterLimit_ = 5.0;

    // ---- line types
    PatternState pat_, patSaved_;
    std::array<LineTypeEntry, 17> curLt_{};
    int devDx_ = 1, devDy_ = 1, devX0_ = 0, devY0_ = 0;
    double devSx_ = 0, devSy_ = 0;

    // ---- polygon table
    std::vector<Vertex> poly_;
    std::vector<int> polyPen_;
    bool polyOverflowWarned_ = false;

    // ---- fill types
    int fillType_ = 0;
    std::array<int, 7> hatchUnits_{};
    std::array<double, 7> hatchSpacing_{};
    std::array<double, 7> hatchAngle_{};
    int shadingLevel_ = 0, patternIndex_ = 0, patternUsesPen_ = 0;
    int shading_ = 100;  // percent of the pen's colour that segments are drawn in
    double anchorX_ = 0, anchorY_ = 0;
    int anchorUnits_ = 1;
    double penThickness_ = 0.3;
    std::vector<int> userFillGaps_;

    // ---- labels
    int labelPath_ = 0, lineFeedDir_ = 0;
    double slant_ = 0;
    int charFillMode_ = 0, charEdgePen_ = 0;
    int transparent_ = 0;
    std::string labelBuffer_;
    std::array<std::vector<GlyphPoint>, 128> dl_;
    std::array<GlyphPoint, 20> ucTable_{};

    // ---- curves
    struct Turn {
        uint64_t bits;  // the angle's
        bool filled;
        double c, s;
    };
    // The cosines and sines of the arcs' ends met, by a hash of the angle: arcs that start and
    // end alike (a plan's door swings and round fittings) meet the same angles again. Made small
    // at the first curve, and larger once a plot of many curves has filled it a few times.
    static constexpr size_t kFewTurns = 256, kTurns = 2048;
    static_assert(std::has_single_bit(kFewTurns) && std::has_single_bit(kTurns));
    std::vector<Turn> turns_;
    long turnsMade_ = 0;
    // The cosines and sines of an arc's inner steps, a0 + step, then each step added to the
    // last, kept by the start and the step for the arcs that step alike (a plan's circles and
    // door swings): the arcs that follow take as many of them as lie within their own sweep.
    struct ArcSteps {
        uint64_t start = 0, step = 0;  // the angles' bits
        bool filled = false;
        std::vector<double> angles;  // the steps' angles in degrees
        std::vector<std::array<double, 2>> turns;
    };
    // An arc of more steps than kKeptSteps takes the one table of long arcs.
    static constexpr size_t kStepTables = 128, kKeptSteps = 512;
    std::vector<ArcSteps> stepTables_;
    ArcSteps longArcSteps_;
    // The steps of the arc from a0 towards a1 that lie strictly between them, at most `most`.
    std::span<const std::array<double, 2>> arcSteps(double a0, double a1, double step, long most);
    // An arc's points on the path, converted before any of its lines is drawn.
    std::vector<PathPoint> arcPoints_;
    // A path's device points, handed to the sink at once (pathLines).
    std::vector<DevicePoint> devicePath_;
};

// The conversions of every point of a path and the lines between them, defined here so that
// the path's loops take them inline.

[[gnu::always_inline]] inline void Interpreter::UserToPlotter(double& x, double& y) const {
    if (!scalingOn_) return;
    double u = perFx_ != 0 ? (x - uwXMin_) * perFx_ : scaleFx_ != 0 ? (x - uwXMin_) / scaleFx_ : 0;
    x = p1x_ < p2x_ ? p1x_ + u : p1x_ - u;
    double v = perFy_ != 0 ? (y - uwYMin_) * perFy_ : scaleFy_ != 0 ? (y - uwYMin_) / scaleFy_ : 0;
    y = p1y_ < p2y_ ? p1y_ + v : p1y_ - v;
}

[[gnu::always_inline]] inline void Interpreter::PlotterToDevice(int& x, int& y) const {
    if (opt_.outputMode == 2) return;
    long long dx = (long long)x + frameX_ - devX0_, dy = (long long)y + frameY_ - devY0_;
    long long X, Y;
    int W = opt_.dispW, H = opt_.dispH, DW = opt_.deviceW, DH = opt_.deviceH;
    if (W == -1 && H == -1) {
        if (opt_.resX != 0) {
            x = roundHalfAway(double(dx) * devSx_);
            y = roundHalfAway(double(dy) * devSy_);
            return;
        }
        X = dx * DW / (devDx_ + 1LL);
        Y = dy * DH / (devDy_ + 1LL);
    } else {
        X = dx * W / (devDx_ + 1LL);
        Y = dy * H / (devDy_ + 1LL);
    }
    if (X >= DW) X = DW - 1;
    if (Y >= DH) Y = DH - 1;
    x = int(std::clamp<long long>(X, -2000000000LL, 2000000000LL));
    y = int(std::clamp<long long>(Y, -2000000000LL, 2000000000LL));
}

// The coordinate system turns counterclockwise: after RO 90 its origin lies at the lower right
// and +X points up, after RO 270 at the upper left with +X pointing down. A page laid turned
// turns a quarter more.
[[gnu::always_inline]] inline void Interpreter::rotatePoint(double& x, double& y) const {
    double rx = paper_[1], ry = paper_[3], ox = x, oy = y;
    switch ((rotation_ + int(pageTurned_)) & 3) {
        case 1:
            x = rx - oy, y = ox;
            break;
        case 2:
            x = rx - ox, y = ry - oy;
            break;
        case 3:
            x = oy, y = ry - ox;
            break;
        default:
            break;
    }
}

[[gnu::always_inline]] inline Interpreter::PathPoint Interpreter::plotterPoint(double px,
                                                                               double py) const {
    if (iwOn_) return {px, py};
    double x = px, y = py;
    rotatePoint(x, y);
    // Where clipLine leaves a line whose two ends lie so, and traceLine then takes them.
    const bool inside = x >= std::min(hcXMin_, hcXMax_) && x <= std::max(hcXMin_, hcXMax_) &&
                        y >= std::min(hcYMin_, hcYMax_) && y <= std::max(hcYMin_, hcYMax_);
    // (The pixel is worked out for every point and kept for those inside: the point is then
    // made whole at once, in registers.)
    int dx = roundHalfAway(x), dy = roundHalfAway(y);
    PlotterToDevice(dx, dy);
    return {px, py, inside ? dx : 0, inside ? dy : 0, inside};
}

[[gnu::always_inline]] inline void Interpreter::pathLine(const PathPoint& a, const PathPoint& b,
                                                         bool typed) {
    if (a.inside && b.inside) {
        ++figuresShown_;
        deviceLine(a.dx, a.dy, b.dx, b.dy, typed);
    } else {
        traceLine(a.x, a.y, b.x, b.y, typed);
    }
}

}  // namespace garvine
