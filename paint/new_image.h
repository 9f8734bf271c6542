// The size dialog of 新規作成 without its window: the width and height boxes, kept in the
// paper ratio 420 : 297 (横置) or 297 : 420 (縦置) while the ratio switch is on, the key
// filter and the check at OK. The window hands each event here and shows the result.
#pragma once

#include <optional>
#include <string>

namespace pennwyl {

constexpr int kMaxNewWidth = 2048;
constexpr int kMaxNewHeight = 1536;

class NewImageForm {
  public:
    enum class Field { Width, Height };

    // Load: 1000 × 707, ratio on, 横置, 24 bits.
    NewImageForm();

    std::string widthText, heightText;
    bool ratioOn = true;
    int orientation = 0;  // 0 横置, 1 縦置
    int bitsIndex = 2;    // 0 8 bits, 1 16 bits, 2 24 bits

    // Events. A change handler gets the box's new text.
    void widthChanged(const std::string& text);
    void heightChanged(const std::string& text);
    void ratioClicked(bool on);
    void orientationChosen(int index);
    // The key filter: whether a typed character (its code) reaches the box.
    bool keyAccepted(int charCode, bool ctrlHeld) const;
    // OK: true when the size is accepted (then width(), height(), bits() hold it); otherwise
    // focusRequest names the box to correct.
    bool ok();

    int width() const { return width_; }
    int height() const { return height_; }
    int bits() const;

    // What the last event asks of the window.
    int beeps = 0;
    std::optional<Field> focusRequest;

  private:
    // Both boxes hold a size in range; else focusRequest names the first box to correct.
    bool SizeValid();
    void changed(Field f, const std::string& text);
    void setBox(Field f, long long value);
    long long derived(Field from, long long value) const;

    bool ratioSync_ = false;
    int width_ = 0, height_ = 0;
};

// The whole number a size box holds: digits only; nothing for any other text.
std::optional<long long> sizeNumber(const std::string& text);

}  // namespace pennwyl
