// The new-image size rules.
#include "paint/new_image.h"

#include <cmath>

namespace pennwyl {

std::optional<long long> sizeNumber(const std::string& text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

NewImageForm::NewImageForm() {
    orientation = 0;
    ratioOn = true;
    heightChanged("707");
    widthChanged("1000");
    bitsIndex = 2;
    ratioSync_ = false;
    beeps = 0;
    focusRequest.reset();
}

long long NewImageForm::derived(Field from, long long v) const {
    // 横置: width : height = 420 : 297; 縦置 the other way round.
    const bool lying = orientation == 0;
    const double r = (from == Field::Width) == lying ? 297.0 / 420.0 : 420.0 / 297.0;
    return static_cast<long long>(std::nearbyint(double(v) * r));
}

void NewImageForm::setBox(Field f, long long value) {
    changed(f, std::to_string(value));
}

void NewImageForm::changed(Field f, const std::string& text) {
    (f == Field::Width ? widthText : heightText) = text;
    std::optional<long long> v = sizeNumber(text);
    if (!v) {
        ++beeps;
        (f == Field::Width ? widthText : heightText).clear();
        if (!ratioSync_) focusRequest = f;
        return;
    }
    const bool was = ratioSync_;
    ratioSync_ = !ratioSync_;
    if (!was && ratioOn) setBox(f == Field::Width ? Field::Height : Field::Width, derived(f, *v));
    ratioSync_ = false;
}

void NewImageForm::widthChanged(const std::string& text) {
    changed(Field::Width, text);
}

void NewImageForm::heightChanged(const std::string& text) {
    changed(Field::Height, text);
}

void NewImageForm::ratioClicked(bool on) {
    ratioOn = on;
    if (!on) return;
    long long w = sizeNumber(widthText).value_or(0);
    setBox(Field::Height, derived(Field::Width, w));
}

void NewImageForm::orientationChosen(int index) {
    orientation = index;
    if (ratioOn) ratioClicked(true);
}

bool NewImageForm::keyAccepted(int c, bool ctrlHeld) const {
    return (c >= '0' && c <= '9') || c == 8 || ctrlHeld;
}

bool NewImageForm::SizeValid() {
    focusRequest.reset();
    // A picture needs at least one pixel each way: 0 is refused like any size out of range.
    std::optional<long long> w = sizeNumber(widthText);
    if (!w || *w < 1 || *w > kMaxNewWidth) {
        focusRequest = Field::Width;
        return false;
    }
    std::optional<long long> h = sizeNumber(heightText);
    if (!h || *h < 1 || *h > kMaxNewHeight) {
        focusRequest = Field::Height;
        return false;
    }
    return true;
}

bool NewImageForm::ok() {
    if (!SizeValid()) return false;
    width_ = int(*sizeNumber(widthText));
    height_ = int(*sizeNumber(heightText));
    return true;
}

int NewImageForm::bits() const {
    static const int table[] = {8, 16, 24};
    return table[bitsIndex >= 0 && bitsIndex <= 2 ? bitsIndex : 2];
}

}  // namespace pennwyl
