// The resize dialog's rules.
#include "paint/resize_form.h"

#include <algorithm>
#include <cmath>

namespace pennwyl {

namespace {

constexpr int kMaxWidth = 16384;
constexpr int kMax16 = 32767;

ResizeForm::Field other(ResizeForm::Field f) {
    return f == ResizeForm::Width ? ResizeForm::Height : ResizeForm::Width;
}

bool within(const ResizeForm::Bar& b, double v) {
    return v >= b.min && v <= b.max;
}

}  // namespace

// Accepts spaces at the ends, one sign, digits and at most one point, but no exponent: " 12.5 "
// gives 12, while "." and "1e3" give nothing.
std::optional<int> boxNumber(const std::string& text) {
    size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    while (n > i && text[n - 1] == ' ') --n;
    std::string t = text.substr(i, n - i);
    if (t.empty()) return std::nullopt;
    size_t k = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    bool digits = false, point = false;
    for (; k < t.size(); ++k) {
        if (t[k] >= '0' && t[k] <= '9')
            digits = true;
        else if (t[k] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    // The length limit keeps std::stod well inside the range of a double, so it does not throw on
    // a long row of digits.
    if (!digits || t.size() > 40) return std::nullopt;
    const double v = std::nearbyint(std::stod(t));
    // The range is tested after rounding: 32767.4 fits as 32767, while 32767.5 becomes 32768 and
    // is refused.
    if (v < -32768 || v > kMax16) return std::nullopt;
    return int(v);
}

// With a reference of 400 × 300, a width of 200 gives 150 and a height of 150 gives 200.
// InitTheForm keeps both reference sizes at 1 or more, so neither division meets zero.
double ResizeForm::proportional(Field f, double value) const {
    return std::nearbyint(f == Width ? H_ * value / W_ : W_ * value / H_);
}

void ResizeForm::InitTheForm(int formType, QSize reference, QSize picture) {
    result_ = false;
    formType_ = formType;
    W_ = std::max(1, reference.width());
    H_ = std::max(1, reference.height());
    bars[Width] = {1, kMaxWidth, bars[Width].value, 100, 10};
    // The height's limit is what the picture would have at the greatest width: 400 × 300 gives
    // 12288. aspectClicked below replaces it with one computed from the reference.
    const double pictureW = std::max(1, picture.width()), pictureH = std::max(1, picture.height());
    bars[Height] = {1,
                    int(std::min<double>(kMax16, std::nearbyint(pictureH * kMaxWidth / pictureW))),
                    bars[Height].value, 100, 10};
    bars[Width].value = std::clamp(bars[Width].value, bars[Width].min, bars[Width].max);
    bars[Height].value = std::clamp(bars[Height].value, bars[Height].min, bars[Height].max);
    // Off while both sizes are filled in, otherwise setting the width would drag the height along
    // by its proportion.
    aspectRatio = false;
    // The bars take the size (their change events write the boxes); a picture wider than the
    // bars reach is shown at their ends.
    for (Field f : {Width, Height}) {
        const double v = f == Width ? W_ : H_;
        const int value = int(std::clamp<double>(v, bars[f].min, bars[f].max));
        // setBar sends no event for an unchanged value, so barChanged is called directly to get
        // the box written.
        if (value != bars[f].value)
            setBar(f, value);
        else
            barChanged(f);
    }
    resample = false;
    aspectClicked(true);
    // setBox returns early when the text is unchanged, which leaves the bar's flag set. A flag
    // left over from the filling above would swallow the user's first event.
    boxBusy_[0] = boxBusy_[1] = barBusy_[0] = barBusy_[1] = false;
    focusRequest = Width;
}

// The value is stored unclamped, so callers check it against the bar first. Stopping at an equal
// value also ends the exchange between the two fields.
void ResizeForm::setBar(Field f, int value) {
    if (value == bars[f].value) return;
    bars[f].value = value;
    barChanged(f);
}

void ResizeForm::setBox(Field f, const std::string& text) {
    if (text == boxes[f]) return;
    boxChanged(f, text);
}

void ResizeForm::barMoved(Field f, int value) {
    setBar(f, std::clamp(value, bars[f].min, bars[f].max));
}

// boxBusy_ says that the box moved this bar, so the typed text is not rewritten; barBusy_ tells
// boxChanged that the bar wrote the text. At 400 × 300 in proportion, moving the width to 200
// writes "200" and sets the height to 150, whose own event computes 200 again and stops.
void ResizeForm::barChanged(Field f) {
    if (!boxBusy_[f]) {
        barBusy_[f] = true;
        setBox(f, std::to_string(bars[f].value));
        if (aspectRatio) {
            const Field o = other(f);
            const double v = std::min<double>(kMax16, proportional(f, bars[f].value));
            if (within(bars[o], v) && int(v) != bars[o].value) setBar(o, int(v));
        }
    }
    boxBusy_[f] = false;
}

void ResizeForm::boxChanged(Field f, const std::string& text) {
    boxes[f] = text;
    if (!barBusy_[f]) {
        boxBusy_[f] = true;
        if (!text.empty()) {
            std::optional<int> v = boxNumber(text);
            std::optional<double> p;
            // A number outside the bar's range stays in the box and does not move the bar. OK
            // refuses it later.
            if (v && within(bars[f], *v)) {
                setBar(f, *v);
                if (aspectRatio) p = proportional(f, bars[f].value);
            }
            if (!v || (p && (*p < -32768 || *p > kMax16))) {
                // Not a number, or a size beyond 16 bits: the box is emptied for a new try.
                boxChanged(f, "");
                focusRequest = f;
                return;
            }
            const Field o = other(f);
            if (p && within(bars[o], *p) && int(*p) != bars[o].value) setBar(o, int(*p));
        }
    }
    barBusy_[f] = false;
}

// The height's range and value are recomputed from the width for either state of the tick: a 400 ×
// 300 reference with width 200 gives a limit of 12288 and a height of 150.
void ResizeForm::aspectClicked(bool ticked) {
    aspectRatio = ticked;
    Bar& h = bars[Height];
    h.min = 1;
    h.max = int(std::min<double>(kMax16, std::nearbyint(H_ * kMaxWidth / W_)));
    const double v = std::min<double>(kMax16, proportional(Width, bars[Width].value));
    if (within(h, v)) setBar(Height, int(v));
    h.value = std::clamp(h.value, h.min, h.max);
}

// With Ctrl held any code passes. Signs and points are refused here, yet boxNumber still parses
// them, because boxChanged takes a whole text from any source.
bool ResizeForm::keyAccepted(int code) const {
    return (code >= '0' && code <= '9') || code == 8 || ctrlHeld_;
}

// The boxes are checked, not the bars, since a box can hold a number its bar never took. An empty
// box refuses without naming a field; otherwise the first wrong one gets the focus.
bool ResizeForm::ok() {
    if (boxes[Width].empty() || boxes[Height].empty()) return false;
    for (Field f : {Width, Height}) {
        std::optional<int> v = boxNumber(boxes[f]);
        if (!v || !within(bars[f], *v)) {
            focusRequest = f;
            return false;
        }
    }
    result_ = true;
    return true;
}

}  // namespace pennwyl
