// Plot file lexer and command dispatch: characters, tokens, parameter lists, the command table,
// escape sequences and the three kinds of report.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "common/dxf_reader.h"
#include "plotview/interp/interpreter.h"

namespace garvine {

namespace {
constexpr int kTokenMax = 515;       // characters a token may hold
constexpr double kValueLimit = 1e9;  // numbers are saturated to this before any conversion
constexpr int kReportCap = 50;       // reports shown per run before they are only counted
constexpr long kPumpEvery = 4096;    // characters between two event pumps
// Said when a plot has cost its whole budget of work.
constexpr const char* kTooCostly = "プロットの作図量が多すぎるため,途中までを印刷しました.";

bool isLetter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(int c) {
    return c >= '0' && c <= '9';
}
}  // namespace

// ---- characters

void Interpreter::startInput(const unsigned char* begin, const unsigned char* end, long size) {
    cur_ = begin, end_ = end;
    fileSize_ = size;
    charsRead_ = 0;
    nextReport_ = 0;
    lastPercent_ = -1;
}

// The next block of the plot file. The characters last read stay in front of it, so that a
// reader can push back what it read across the blocks' border.
bool Interpreter::refillInput() {
    if (in_.get() < 0) return false;
    // Left unwritten until read into: a small file touches only the pages it fills.
    if (!chunk_) chunk_ = std::make_unique_for_overwrite<unsigned char[]>(kPushBack + kInputBlock);
    size_t keep = 0;
    if (cur_ && cur_ > chunk_.get()) {
        keep = std::min<size_t>(kPushBack, size_t(cur_ - chunk_.get()));
        std::memmove(chunk_.get(), cur_ - keep, keep);
    }
    // A whole block, unless the file ends (or cannot be read) before it.
    size_t n = 0;
    while (n < kInputBlock) {
        const ssize_t got = ::read(in_.get(), chunk_.get() + keep + n, kInputBlock - n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        n += size_t(got);
    }
    cur_ = chunk_.get() + keep;
    end_ = cur_ + n;
    return cur_ != end_;
}

// Called when the count of characters read reaches the next change of the percentage (and at
// every read of the last character): reports the percentage, and where it next changes.
void Interpreter::reportProgress(long pos, long size) {
    if (pos == size) {
        lastPercent_ = 100;
        host_.ShowPrintProgress(100);
        nextReport_ = size;
        return;
    }
    if (size <= 0) {
        nextReport_ = std::numeric_limits<long>::max();
        return;
    }
    int pct = int(pos * 100 / size);
    if (pct != lastPercent_) {
        lastPercent_ = pct;
        host_.ShowPrintProgress(pct);
    }
    // The first count whose percentage is above this one, and the end of the file.
    const long next = (long(pct + 1) * size + 99) / 100;
    nextReport_ = std::clamp(next, pos + 1, size);
}

int Interpreter::skipSeparators() {
    for (;;) {
        int c = GlReadChar();
        if (c < 0) return -1;
        if (c == ' ' || c == ',' || c == '\n' || c == '\r') continue;
        GlUnreadChar(c);
        return c;
    }
}

// What each character is to a plain token: a separator before it (1), a part of it (2), a
// character that ends it and is read with it (4), or one that ends it and is left (8).
constexpr auto kPlainClass = [] {
    std::array<uint8_t, 256> t{};
    t[' '] = 1 | 4, t[','] = 1 | 4, t['\n'] = 1, t['\r'] = 1;
    for (int c = '0'; c <= '9'; ++c) t[c] = 2;
    t['.'] = 2;
    t[';'] = 8, t[27] = 8;
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = t[c + 32] = 8;
    t['e'] = t['E'] = 0;  // perhaps an exponent: left to the reader by characters
    return t;
}();

// The characters the plain tokens ahead may be read from: up to the block's end or the next
// progress report, whichever is first; null when a plain token may not be read at all.
[[gnu::always_inline]] inline const unsigned char* Interpreter::plainLimit() const {
    if (opt_.modelCode == 514) return nullptr;  // its label terminator may end a token
    const long room = std::min<long>(end_ - cur_, nextReport_ - charsRead_ - 1);
    return room > 0 ? cur_ + room : nullptr;
}

// The token most lists are made of, from p on (before limit): separators, then a sign, digits
// and points, ended by a separator, a terminator, a letter that is no exponent or an escape.
// The same token and the same characters read as the reader below takes one by one; anything
// else, or a token that limit cuts, is left to it (null). A list's terminator after its
// separators is read too, as the end of the list (an empty token). Returns where the next read
// starts. Inline in the lists' readers, whose loops then keep the token in registers.
[[gnu::always_inline]] inline const unsigned char* Interpreter::plainToken(
    const unsigned char* p, const unsigned char* const limit, PlainToken& t) {
    while (p < limit && (kPlainClass[*p] & 1)) ++p;
    const unsigned char* const start = p;
    if (p < limit && *p == ';') {
        t.kind = PlainToken::Ended;
        t.end = ';';
        return p + 1;
    }
    if (p < limit && (*p == '+' || *p == '-')) ++p;
    // The digits' value on the way, for a whole number (wrapping past twenty digits, where it is
    // not used).
    const unsigned char* const digits = p;
    unsigned long n = 0;
    if (limit - p > 11) {
        // Room for the longest whole number taken at once and its end: the steps unrolled,
        // without the test of the room at each digit.
#pragma GCC unroll 11
        for (int i = 0; i < 11; ++i) {
            const unsigned d = unsigned(*p) - '0';
            if (d > 9) break;
            n = n * 10 + d;
            ++p;
        }
    }
    while (p < limit && unsigned(*p - '0') < 10) n = n * 10 + unsigned(*p++ - '0');
    bool whole = p > digits;
    // Anything but a whole number of at most ten characters ended as a token is: its other
    // characters, and the checks that it is a token.
    if (!(whole && p < limit && p - start <= 10 && (kPlainClass[*p] & (4 | 8)))) {
        for (; p < limit && kPlainClass[*p] == 2; ++p) whole = false;
        if (p == start || p >= limit || p - start >= kTokenMax) return nullptr;
        if (!(kPlainClass[*p] & (4 | 8))) return nullptr;
    }
    const int c = *p;
    t.start = reinterpret_cast<const char*>(start);
    t.size = size_t(p - start);
    // A whole number of at most ten characters, as tokenReal reads it at once.
    if (whole && t.size <= 10) {
        const double v = std::min(double(n), kValueLimit);
        t.kind = PlainToken::Whole;
        t.value = *start == '-' ? -v : v;
    } else {
        t.kind = PlainToken::Other;
    }
    t.end = c;
    return kPlainClass[c] & 4 ? p + 1 : p;  // an end of class 8 is left for the next read
}

// The characters up to `next` read as plain tokens, the last of them ended by `end`.
[[gnu::always_inline]] inline void Interpreter::takePlain(const unsigned char* next, int end) {
    charsRead_ += next - cur_;
    cur_ = next;
    lastEnd_ = end;
}

[[gnu::always_inline]] inline Interpreter::PlainToken Interpreter::scanPlainToken() {
    PlainToken t;
    const unsigned char* const limit = plainLimit();
    if (!limit) return t;
    const unsigned char* const next = plainToken(cur_, limit, t);
    if (!next) return PlainToken{};
    takePlain(next, t.end);
    return t;
}

int Interpreter::GlReadToken(std::string& buf) {
    const PlainToken t = scanPlainToken();
    if (t.kind == PlainToken::None) return readTokenByCharacters(buf);
    buf.assign(t.start, t.size);
    return t.kind == PlainToken::Ended ? ';' : 0;
}

int Interpreter::readTokenByCharacters(std::string& buf) {
    buf.clear();
    lastEnd_ = -1;
    if (skipSeparators() < 0) return -1;
    bool overflow = false;
    for (;;) {
        int c = GlReadChar();
        bool terminator = opt_.modelCode == 514 && c == labelTerm_;
        if (c < 0) {
            lastEnd_ = -1;
            break;
        }
        if (c == ';' && !buf.empty()) {
            // The terminator ends the list after this value: left for the next read, so that
            // whatever follows it (a control byte, PCL data) is never taken as a parameter.
            GlUnreadChar(c);
            lastEnd_ = c;
            break;
        }
        if (c == ',' || c == ' ' || c == ';' || terminator) {
            lastEnd_ = c;
            break;
        }
        if ((c == 'e' || c == 'E') && !overflow && exponentAhead(buf)) {
            buf.push_back('e');
            continue;
        }
        if (isLetter(c) || c == 27) {
            GlUnreadChar(c);
            lastEnd_ = c;
            break;
        }
        if ((c == '+' || c == '-') && !buf.empty() && isDigit((unsigned char)buf.back())) {
            GlUnreadChar(c);
            lastEnd_ = c;
            break;
        }
        if (c == '\n' || c == '\r' || c == 26) continue;
        if (overflow) continue;
        if (int(buf.size()) >= kTokenMax) {
            // A token longer than the buffer can only be a bad number.
            buf = "\x01";
            overflow = true;
            continue;
        }
        buf.push_back(char(c));
    }
    return buf.empty() ? lastEnd_ : 0;
}

// After the digits of a number, an "e" or "E" begins an exponent when a digit, or a sign and a
// digit, follow it (as other programs write numbers: 4.48966e-09). No command is "E" and a
// digit or a sign, so the two never meet. Reads ahead and pushes back what it read.
bool Interpreter::exponentAhead(const std::string& buf) {
    if (buf.empty() || (!isDigit((unsigned char)buf.back()) && buf.back() != '.')) return false;
    if (buf.find('e') != std::string::npos) return false;
    if (std::none_of(buf.begin(), buf.end(), [](char ch) { return isDigit((unsigned char)ch); }))
        return false;
    const int c2 = GlReadChar();
    bool exponent = isDigit(c2);
    if (c2 == '+' || c2 == '-') {
        const int c3 = GlReadChar();
        exponent = isDigit(c3);
        GlUnreadChar(c3);
    }
    GlUnreadChar(c2);
    return exponent;
}

bool Interpreter::tokenReal(const std::string& t, double& v) const {
    // Most numbers of a plot are whole, of a few digits: read at once, to the same value.
    if (!t.empty() && t.size() <= 10) {
        size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
        if (i < t.size()) {
            long n = 0;
            for (; i < t.size() && isDigit((unsigned char)t[i]); ++i) n = n * 10 + (t[i] - '0');
            if (i == t.size()) {
                const double d = std::min(double(n), kValueLimit);
                v = t[0] == '-' ? -d : d;
                return true;
            }
        }
    }
    for (char ch : t)
        if (!isDigit((unsigned char)ch) && ch != '.' && ch != '+' && ch != '-' && ch != 'e')
            return false;
    // The longest prefix of the form [sign] digits [. digits] [e [sign] digits].
    size_t i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    size_t start = i;
    bool digits = false;
    while (i < t.size() && isDigit((unsigned char)t[i])) ++i, digits = true;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit((unsigned char)t[i])) ++i, digits = true;
    }
    if (!digits) return false;  // only signs and points: no number
    std::string body = t.substr(start, i - start);
    if (body.front() == '.') body.insert(body.begin(), '0');
    if (body.back() == '.') body.pop_back();
    bool tinyExponent = false;
    if (i < t.size() && t[i] == 'e') {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        size_t k = j;
        while (k < t.size() && isDigit((unsigned char)t[k])) ++k;
        if (k > j) {
            tinyExponent = t[i + 1] == '-';
            body += t.substr(i, k - i);
        }
    }
    double d = 0;
    auto res = std::from_chars(body.data(), body.data() + body.size(), d);
    if (res.ec == std::errc::result_out_of_range) d = tinyExponent ? 0 : kValueLimit;
    if (!std::isfinite(d)) d = kValueLimit;
    if (d > kValueLimit) d = kValueLimit;
    v = neg ? -d : d;
    return true;
}

bool Interpreter::tokenInt(const std::string& t, long& v) const {
    for (char ch : t)
        if (!isDigit((unsigned char)ch) && ch != '-') return false;
    size_t i = 0;
    bool neg = false;
    if (i < t.size() && t[i] == '-') neg = true, ++i;
    long acc = 0;
    bool digits = false;
    while (i < t.size() && isDigit((unsigned char)t[i])) {
        digits = true;
        if (acc < long(kValueLimit)) acc = acc * 10 + (t[i] - '0');
        ++i;
    }
    if (!digits) return false;
    if (acc > long(kValueLimit)) acc = long(kValueLimit);
    v = neg ? -acc : acc;
    return true;
}

// ---- parameter lists

[[gnu::always_inline]] inline int Interpreter::readRealToken(int& result, double& v) {
    const PlainToken t = scanPlainToken();
    result = 0;
    switch (t.kind) {
        case PlainToken::Whole:
            v = t.value;
            return 1;
        case PlainToken::Other:
            token_.assign(t.start, t.size);
            return tokenReal(token_, v) ? 1 : 0;
        case PlainToken::Ended:
            result = ';';
            return -1;
        case PlainToken::None:
            break;
    }
    result = readTokenByCharacters(token_);
    if (token_.empty()) return -1;
    return tokenReal(token_, v) ? 1 : 0;
}

int Interpreter::GlReadRealList(int max) {
    int count = 0;
    for (;;) {
        int r;
        double v;
        const int kind = readRealToken(r, v);
        if (kind < 0) {
            paramCount_ = count;
            for (int i = 0; i < count; ++i) intParams_[i] = roundHalfAway(realParams_[i]);
            return r;
        }
        if (kind == 0 || count > max || count >= int(realParams_.size())) {
            paramCount_ = -1;
            return 0;
        }
        realParams_[count++] = v;
    }
}

int Interpreter::GlReadRealsUpTo(int max, bool wholeToo) {
    int count = 0;
    lastEmpty_ = false;
    while (count < max) {
        int r;
        double v;
        const int kind = readRealToken(r, v);
        if (kind < 0) {
            lastEmpty_ = true;
            paramCount_ = count;
            if (wholeToo)
                for (int i = 0; i < count; ++i) intParams_[i] = roundHalfAway(realParams_[i]);
            return r;
        }
        if (kind == 0) {
            paramCount_ = -1;
            return 0;
        }
        realParams_[count++] = v;
    }
    paramCount_ = count;
    if (wholeToo)
        for (int i = 0; i < count; ++i) intParams_[i] = roundHalfAway(realParams_[i]);
    return 0;
}

int Interpreter::readPoint() {
    // Most points of a plot are two whole numbers, read here at once.
    const unsigned char* const limit = plainLimit();
    if (limit) {
        PlainToken x, y;
        const unsigned char* p = plainToken(cur_, limit, x);
        if (p && x.kind == PlainToken::Ended) {  // the list's end
            takePlain(p, x.end);
            lastEmpty_ = true;
            paramCount_ = 0;
            return ';';
        }
        if (p && x.kind == PlainToken::Whole) p = plainToken(p, limit, y);
        if (p && y.kind == PlainToken::Whole) {
            takePlain(p, y.end);
            lastEmpty_ = false;
            paramCount_ = 2;
            realParams_[0] = x.value, realParams_[1] = y.value;
            return 0;
        }
    }
    return GlReadRealsUpTo(2, false);
}

int Interpreter::GlReadIntsUpTo(int max) {
    int count = 0;
    lastEmpty_ = false;
    while (count < max) {
        int r = GlReadToken(token_);
        if (token_.empty()) {
            lastEmpty_ = true;
            paramCount_ = count;
            return r;
        }
        long v;
        if (!tokenInt(token_, v)) {
            paramCount_ = -1;
            return 0;
        }
        intParams_[count] = int(v);
        realParams_[count] = double(v);
        ++count;
    }
    paramCount_ = count;
    return 0;
}

int Interpreter::GlSkipParameters() {
    for (;;) {
        int r = GlReadToken(token_);
        if (token_.empty()) return r;
        if (lastEnd_ < 0) return -1;
    }
}

int Interpreter::GlReadLabelText(std::string& buf) {
    buf.clear();
    int c;
    bool atTerminator = false;
    for (;;) {
        c = GlReadChar();
        if (c < 0) break;
        if (c == labelTerm_) {
            atTerminator = true;
            break;
        }
        if (buf.size() >= 512) break;  // c is the next character; dropped
        buf.push_back(char(c));
    }
    if (atTerminator && termMode_ == 0) buf.push_back(char(c));
    return c;
}

// ---- reports

std::string Interpreter::prefixed(const std::string& text) const {
    std::string s = cmdName_ == "  " ? text : cmdName_ + ":" + text;
    return s;
}

void Interpreter::ReportWarning(const std::string& text) {
    ++warningsTotal_;
    if (warningsShown_ >= kReportCap) return;
    std::string s = prefixed(text);
    if (s.size() > 255) s.resize(255);
    // A plot that repeats one fault (a label without its terminator read on as commands, a
    // command written wrong throughout) shows it once, not once per repetition.
    if (!reportsShown_.insert(s).second) return;
    ++warningsShown_;
    host_.warning(s);
}

bool Interpreter::ReportCommandError(const std::string& text) {
    ++warningsTotal_;
    if (errorsShown_ >= kReportCap) return false;  // past the cap: counted, the run goes on
    std::string s = prefixed(text);
    if (s.size() > 79) s.resize(79);
    // An error the user chose to go on past is gone on past again without asking.
    if (reportsShown_.contains(s)) return false;
    ++errorsShown_;
    if (host_.ShowCommandError(s)) return true;
    reportsShown_.insert(s);
    return false;
}

void Interpreter::ReportParamCountError(const std::string& suffix) {
    ReportWarning("number of parameter error" + suffix);
}

void Interpreter::ReportRangeError(const std::string& suffix) {
    ReportWarning("parameter value is not fit in range" + suffix);
}

void Interpreter::FatalError(const std::string& text) {
    std::string s = text.size() > 255 ? text.substr(0, 255) : text;
    poly_.clear();
    poly_.shrink_to_fit();
    host_.fatal(s);
    throw PlotFatal(s);
}

void Interpreter::SystemError(const std::string& text) {
    FatalError("SYSTEM ERROR: " + text);
}

void Interpreter::flushWarningSummary() {
    int hidden = warningsTotal_ - warningsShown_ - errorsShown_;
    if (hidden > 0)
        host_.warning(std::to_string(hidden) + " further messages of this plot were not shown.");
    warningsShown_ = errorsShown_ = warningsTotal_ = 0;
    reportsShown_.clear();
}

// ---- dispatch

int Interpreter::dispatchOther(int c) {
    keptPen_.kept = false;
    switch (disp_) {
        case Disp::Command:
            return parseGl(c);
        case Disp::Escape:
            return GlEscape(c);
        case Disp::Dot:
            return GlEscapeDot(c);
        case Disp::Pcl:
            return pclText(c);
        case Disp::Pjl:
            return pjlText(c);
    }
    return c;
}

// (Inline in parseCommand, its one caller.)
[[gnu::always_inline]] inline const Interpreter::Row* Interpreter::commandRow(char first,
                                                                              char second) {
    static const std::array<const Row*, 26 * 26> kRows = commandRows();
    if (unsigned(first - 'A') >= 26 || unsigned(second - 'A') >= 26) return nullptr;
    return kRows[size_t(first - 'A') * 26 + size_t(second - 'A')];
}

int Interpreter::parseCommand(int c) {
    char first = char(c & ~0x20);
    int c2;
    do c2 = GlReadChar();
    while (c2 >= 0 && c2 < 0x20);
    char second = c2 < 0 ? 0 : (isLetter(c2) ? char(c2 & ~0x20) : char(c2));
    const Row* const row = c2 >= 0 ? commandRow(first, second) : nullptr;
    cmdName_[0] = first;  // the name is always two characters
    cmdName_[1] = c2 < 0 ? ' ' : second;
    if (c2 >= 0 && (second < 0x20 || (unsigned char)second >= 0x7F)) cmdName_[1] = '?';
    if (!row) {
        if (ReportCommandError("Invalid command.")) return -1;
        GlUnreadChar(c2);
        return c2 < 0 ? -1 : c2;
    }
    if (pageAdvancePending_) {
        MovePen(0, 0);
        penDown_ = 0;
        pageDrawn_ = false;
        pageAdvancePending_ = 0;
    }
    if (row->kind == 2) {
        if (row->handler == &Interpreter::hUL || row->handler == &Interpreter::hDL)
            GlReadRealsUpTo(1);
        else
            GlReadRealList(row->max);
        if (paramCount_ == -1 && ReportCommandError("Invalid command.")) return -1;
    } else if (row->kind != 0) {
        SystemError(" invalid table in parseGl.");
    }
    // Only the coordinate lists keep the pen's point for each other.
    using I = Interpreter;
    if (row->handler != &I::hPU && row->handler != &I::hPD && row->handler != &I::hPA &&
        row->handler != &I::hPR)
        keptPen_.kept = false;
    return (this->*(row->handler))();
}

// ---- escape sequences and the PCL and PJL around HP-GL/2

void Interpreter::leaveEscape() {
    disp_ = pclText_ ? Disp::Pcl : Disp::Command;
}

int Interpreter::GlEscape(int c) {
    cmdName_ = "**";
    if (c < 0) return -1;
    if (c == '.') {
        disp_ = Disp::Dot;
        return c;
    }
    if (c == 'E') {
        InitInterpreter();  // a reset keeps the language the job is in
        leaveEscape();
        return c;
    }
    if (c == 27) {
        GlUnreadChar(c);  // a second ESC starts the next sequence
        leaveEscape();
        return 0;
    }
    if (c == '%') {
        level_ = 2;  // a PCL wrapper: the job speaks HP-GL/2
        return GlEscapePercent();
    }
    if (c >= 0x21 && c <= 0x2F) return pclSequence(c);
    leaveEscape();  // a two-character sequence (ESC 9, ESC =, ...) or a stray byte
    return c;
}

int Interpreter::GlEscapeDot(int c) {
    leaveEscape();
    return c < 0 ? -1 : c;
}

// A PCL value field: an optional sign, digits and a point. Returns the character after it.
int Interpreter::pclValue(double& v) {
    std::string t;
    int c;
    while ((c = GlReadChar()) >= 0 && (isDigit(c) || c == '+' || c == '-' || c == '.') &&
           t.size() < 32)
        t.push_back(char(c));
    v = 0;
    if (!tokenReal(t, v)) v = 0;
    return c;
}

// ESC % value A (to PCL), B (to HP-GL/2) or X (the universal exit, -12345, to PJL).
int Interpreter::GlEscapePercent() {
    double v = 0;
    const int c = pclValue(v);
    if (c < 0) return -1;
    if (c == 'B') {
        pclText_ = false;
        enterFromPcl();
    } else if (c == 'A') {
        if (v < 0 || v > 3) ReportWarning("Esc%%#A error, # must be 0-3.");
        pclText_ = true;
    } else if (c == 'X' && v == -12345) {
        disp_ = Disp::Pjl;
        return 0;
    } else {
        ReportWarning("Esc%% error.");
        if (c == 27) GlUnreadChar(c);
    }
    leaveEscape();
    return 0;
}

// A parameterised PCL sequence after ESC and its parameterised character: an optional group
// character, then value and parameter pairs, joined by lower-case parameter characters and
// ended by an upper-case one. Binary data that a parameter announces (W, and X of ESC & p) is
// skipped by its byte count.
int Interpreter::pclSequence(int parameterised) {
    int c = GlReadChar();
    const int group = c >= 0x60 && c <= 0x7E ? c : 0;
    if (group) c = GlReadChar();
    if (c >= 0) GlUnreadChar(c);
    for (;;) {
        double v = 0;
        c = pclValue(v);
        if (c < 0) return -1;
        const bool more = c >= 0x60 && c <= 0x7E, last = c >= 0x40 && c <= 0x5E;
        if (!more && !last) {
            GlUnreadChar(c);  // not PCL: the byte is read again on its own
            break;
        }
        const int p = more ? c - 0x20 : c;
        if (p == 'W' || (parameterised == '&' && group == 'p' && p == 'X')) {
            for (double n = std::min(v, 1e12); n >= 1; --n)
                if (GlReadChar() < 0) return -1;
        }
        if (last) break;
    }
    leaveEscape();
    return 0;
}

int Interpreter::pclText(int c) {
    if (c < 0) return -1;
    if (c == 27) disp_ = Disp::Escape;
    return c;
}

// After the universal exit: PJL lines ("@PJL ..." up to the line feed) and blank bytes are
// passed over; ENTER LANGUAGE chooses what follows them.
int Interpreter::pjlText(int c) {
    if (c < 0) return -1;
    if (c == 27) {
        disp_ = Disp::Escape;
        return c;
    }
    if (c == '@') {
        std::string line;
        int ch;
        while ((ch = GlReadChar()) >= 0 && ch != '\n')
            if (line.size() < 256) line.push_back(char(std::toupper(ch)));
        if (line.find("ENTER") != std::string::npos && line.find("LANGUAGE") != std::string::npos) {
            if (line.find("PCL") != std::string::npos) pclText_ = true;
            if (line.find("HPGL") != std::string::npos) pclText_ = false;
        }
        return ch < 0 ? -1 : 0;
    }
    if (c <= ' ') return c;
    leaveEscape();
    return GlDispatcher(c);
}

// The line ends next in the plot, between two commands of HP-GL, read at once as far as plain
// tokens may be: as many characters as the dispatcher would have passed over one by one.
[[gnu::always_inline]] inline long Interpreter::passLineEnds() {
    if (disp_ != Disp::Command || cur_ == end_ || (*cur_ != '\r' && *cur_ != '\n')) return 0;
    const unsigned char* const limit = plainLimit();
    if (!limit) return 0;
    const unsigned char* p = cur_;
    while (p < limit && (*p == '\r' || *p == '\n')) ++p;
    const long n = p - cur_;
    charsRead_ += n;
    cur_ = p;
    return n;
}

// ---- the work budget

long long Interpreter::plotWorkBudget(long bytes) {
    const size_t b = size_t(std::max(0L, bytes));
    return std::max(dxf::workBudget(b), kWorkPerPlotByte * (long long)b);
}

void Interpreter::startBudget() {
    workBudget_ = workGiven_ > 0 ? workGiven_ : plotWorkBudget(fileSize_) / workShares_;
    workSpent_ = 0;
    nextCheck_ = std::min(kCheckEvery, workBudget_ + 1);
    overBudget_ = false;
}

bool Interpreter::checkWork() {
    if (!stopped()) {
        if (host_.processEvents()) cancelled_ = true;
        if (workSpent_ + sink_.work() > workBudget_) overBudget_ = true;
    }
    // A stopped plot checks at every step, and is refused each.
    nextCheck_ = stopped() ? LLONG_MIN : std::min(workSpent_ + kCheckEvery, workBudget_ + 1);
    return !stopped();
}

void Interpreter::RunPlotFile() {
    setDeviceScale();
    cancelled_ = false;
    sincePump_ = 0;
    startBudget();
    for (;;) {
        int c = GlReadChar();
        int r = GlDispatcher(c);
        sincePump_ += passLineEnds();  // each counted as a dispatch
        if (!cancelled_ && (++sincePump_ >= kPumpEvery || r == -1)) {
            sincePump_ = 0;
            checkWork();
        }
        if (stopped() || r == -1) break;
    }
    if (opt_.outputMode == 0) sink_.finish();
    in_.close();
    cur_ = end_ = nullptr;
    if (overBudget_ && !cancelled_) host_.warning(kTooCostly);
    flushWarningSummary();
}

// ---- the command table

namespace {
bool upperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}
}  // namespace

// The rows by their two letters, made once from GlCommandTable (its first row of each name).
std::array<const Interpreter::Row*, 26 * 26> Interpreter::commandRows() {
    std::array<const Row*, 26 * 26> t{};
    for (char f = 'A'; f <= 'Z'; ++f)
        for (const Row& r : GlCommandTable(f))
            if (upperLetter(r.second) && !t[size_t(f - 'A') * 26 + size_t(r.second - 'A')])
                t[size_t(f - 'A') * 26 + size_t(r.second - 'A')] = &r;
    return t;
}

const std::vector<Interpreter::Row>& Interpreter::GlCommandTable(char first) {
    using I = Interpreter;
    static const std::vector<Row> empty;
    static const std::vector<Row> rows[26] = {
        /*A*/ {{'A', &I::hAA, 2, 4, 3},
               {'C', &I::hAC, 2, 4, 2},
               {'D', &I::hAD, 0, 0, 2},
               {'F', &I::hAF, 2, 0, 1},
               {'H', &I::hAF, 2, 0, 1},
               {'P', &I::hNop, 2, 1, 1},
               {'R', &I::hAR, 2, 4, 3},
               {'S', &I::hNop, 2, 2, 1},
               {'T', &I::hAT, 2, 5, 3}},
        /*B*/
        {{'F', &I::hNop, 2, 0, 1},
         {'L', &I::hBL, 0, 0, 1},
         {'P', &I::hBP, 0, 0, 3},
         {'R', &I::hBR, 0, 0, 2},
         {'Z', &I::hBZ, 0, 0, 2}},
        /*C*/
        {{'A', &I::hNop, 2, 1, 1},
         {'C', &I::hNop, 2, 1, 1},
         {'F', &I::hCF, 2, 2, 2},
         {'I', &I::hCI, 2, 2, 3},
         {'M', &I::hNop, 2, 2, 1},
         {'O', &I::hCO, 0, 0, 2},
         {'P', &I::hCP, 2, 2, 3},
         {'S', &I::hNop, 2, 1, 1},
         {'R', &I::hCR, 2, 6, 2},
         {'T', &I::hCT, 2, 1, 3},
         {'V', &I::hNop, 2, 2, 1}},
        /*D*/
        {{'C', &I::hNop, 2, 0, 3},
         {'F', &I::hDF, 2, 0, 3},
         {'I', &I::hDI, 2, 2, 3},
         {'L', &I::hDL, 2, 1, 3},
         {'P', &I::hNop, 2, 0, 3},
         {'R', &I::hDR, 2, 2, 3},
         {'S', &I::hNop, 2, 2, 1},
         {'T', &I::hDT, 0, 0, 3},
         {'U', &I::hDU, 2, 2, 1},
         {'V', &I::hDV, 2, 2, 3}},
        /*E*/
        {{'A', &I::hEA, 2, 2, 3},
         {'C', &I::hNop, 2, 1, 3},
         {'P', &I::hEP, 2, 0, 3},
         {'R', &I::hER, 2, 2, 3},
         {'S', &I::hES, 2, 2, 3},
         {'W', &I::hEW, 2, 4, 3}},
        /*F*/
        {{'I', &I::hNop, 2, 1, 2},
         {'N', &I::hNop, 2, 1, 2},
         {'P', &I::hFP, 2, 0, 3},
         {'R', &I::hNop, 2, 0, 3},
         {'S', &I::hNop, 2, 2, 1},
         {'T', &I::hFT, 2, 3, 3}},
        /*G*/
        {{'C', &I::hNop, 2, 1, 1},
         {'M', &I::hNop, 2, 5, 1},
         {'P', &I::hNop, 0, 0, 1},
         {'R', &I::hNop, 0, 0, 1}},
        /*H*/ {},
        /*I*/
        {{'C', &I::hIC, 0, 0, 1},
         {'M', &I::hNop, 2, 3, 1},
         {'N', &I::hIN, 2, 1, 3},
         {'P', &I::hIP, 2, 4, 3},
         {'R', &I::hIR, 2, 4, 2},
         {'V', &I::hNop, 2, 2, 1},
         {'W', &I::hIW, 2, 4, 3}},
        /*J*/ {},
        /*K*/ {{'Y', &I::hNop, 2, 2, 1}},
        /*L*/
        {{'A', &I::hLA, 2, 6, 2},
         {'B', &I::hLB, 0, 0, 3},
         {'E', &I::hNop, 2, 1, 1},
         {'O', &I::hLO, 2, 1, 3},
         {'T', &I::hLT, 2, 3, 3}},
        /*M*/ {{'C', &I::hMC, 2, 1, 2}, {'G', &I::hNop, 0, 0, 2}, {'T', &I::hMT, 2, 1, 2}},
        /*N*/ {{'P', &I::hNP, 2, 1, 2}, {'R', &I::hNop, 2, 1, 3}},
        /*O*/
        {{'A', &I::hNop, 2, 0, 1},
         {'D', &I::hNop, 2, 0, 3},
         {'E', &I::hNop, 2, 0, 3},
         {'F', &I::hNop, 2, 0, 1},
         {'G', &I::hNop, 2, 0, 1},
         {'H', &I::hNop, 2, 0, 3},
         {'I', &I::hNop, 2, 0, 3},
         {'K', &I::hNop, 2, 0, 1},
         {'L', &I::hNop, 2, 0, 1},
         {'O', &I::hNop, 2, 0, 1},
         {'P', &I::hNop, 2, 0, 3},
         {'S', &I::hNop, 2, 0, 3},
         {'T', &I::hNop, 2, 0, 1},
         {'W', &I::hNop, 2, 0, 1}},
        /*P*/
        {{'A', &I::hPA, 0, 0, 3},
         {'B', &I::hPB, 2, 0, 1},
         {'C', &I::hPC, 0, 0, 3},
         {'D', &I::hPD, 0, 0, 3},
         {'E', &I::hPE, 0, 0, 2},
         {'G', &I::hPG, 2, 1, 3},
         {'M', &I::hPM, 2, 1, 3},
         {'R', &I::hPR, 0, 0, 3},
         {'S', &I::hPS, 2, 2, 3},
         {'T', &I::hPT, 2, 1, 1},
         {'U', &I::hPU, 0, 0, 3},
         {'W', &I::hPW, 2, 2, 2}},
        /*Q*/ {{'L', &I::hNop, 2, 1, 2}},
        /*R*/
        {{'A', &I::hRA, 2, 2, 3},
         {'C', &I::hNop, 2, 0, 1},
         {'F', &I::hRF, 0, 0, 2},
         {'O', &I::hRO, 2, 1, 3},
         {'P', &I::hNop, 2, 1, 3},
         {'R', &I::hRR, 2, 2, 3},
         {'T', &I::hRT, 2, 5, 2}},
        /*S*/
        {{'A', &I::hSA, 2, 0, 3},
         {'B', &I::hNop, 2, 1, 2},
         {'C', &I::hSC, 2, 7, 3},
         {'D', &I::hSD, 0, 0, 3},
         {'G', &I::hNop, 2, 1, 1},
         {'I', &I::hSI, 2, 2, 3},
         {'L', &I::hSL, 2, 1, 3},
         {'M', &I::hSM, 0, 0, 3},
         {'P', &I::hSP, 2, 1, 3},
         {'R', &I::hSR, 2, 2, 3},
         {'S', &I::hSS, 2, 0, 3},
         {'T', &I::hST, 2, 1, 3},
         {'U', &I::hSU, 2, 2, 1},
         {'V', &I::hNop, 2, 3, 2}},
        /*T*/ {{'D', &I::hTD, 2, 1, 2}, {'L', &I::hTL, 2, 2, 1}, {'R', &I::hNop, 2, 1, 2}},
        /*U*/ {{'C', &I::hUC, 0, 0, 1}, {'F', &I::hUF, 0, 0, 1}, {'L', &I::hUL, 2, 21, 2}},
        /*V*/ {{'A', &I::hNop, 2, 0, 1}, {'N', &I::hNop, 2, 0, 1}, {'S', &I::hNop, 2, 2, 3}},
        /*W*/ {{'D', &I::hWD, 0, 0, 1}, {'G', &I::hWG, 2, 4, 3}, {'U', &I::hWU, 2, 1, 3}},
        /*X*/ {{'A', &I::hNop, 2, 5, 1}, {'T', &I::hXT, 2, 0, 1}},
        /*Y*/ {{'A', &I::hNop, 2, 5, 1}, {'T', &I::hYT, 2, 0, 1}},
        /*Z*/ {},
    };
    if (first < 'A' || first > 'Z') return empty;
    return rows[first - 'A'];
}

}  // namespace garvine
