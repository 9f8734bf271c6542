// The resize dialog without its window: the width and height, each a text box and a scroll
// bar that follow each other, kept in the proportions of the picture or the selection while
// the proportion box is ticked, the key filter and the check at OK. The window hands each
// event here and shows the result; a change the window makes to a bar or a box comes back as
// its change event, as it does in the form.
#pragma once

#include <QSize>
#include <optional>
#include <string>

namespace pennwyl {

class ResizeForm {
  public:
    enum Field { Width = 0, Height = 1 };
    struct Bar {
        int min = 1, max = 1, value = 1;
        int largeChange = 100, smallChange = 10;
    };

    // InitTheForm: form type 0 sizes the picture (`reference` = the picture's size), 3 the
    // selection (`reference` = its size); `picture` is the picture's size in either case.
    void InitTheForm(int formType, QSize reference, QSize picture);

    Bar bars[2];
    std::string boxes[2];
    bool aspectRatio = false, resample = false;

    // Events: the user moved a bar, typed into a box (its whole new text), clicked the
    // proportion box (its new state), pressed a key in a box (Ctrl among its shift keys).
    void barMoved(Field f, int value);
    void boxChanged(Field f, const std::string& text);
    void aspectClicked(bool ticked);
    void keyDown(bool ctrl) { ctrlHeld_ = ctrl; }
    // KeyPress: whether a typed character (its code; 8 for the key that deletes to the left)
    // reaches the box.
    bool keyAccepted(int code) const;
    // OK: true when accepted; otherwise focusRequest may name the box to correct. Cancel.
    bool ok();
    void cancel() { result_ = false; }

    // GetResults.
    bool fOK() const { return result_; }
    int nValue1() const { return bars[Width].value; }
    int nValue2() const { return bars[Height].value; }
    bool fResample() const { return resample; }

    // What the last event asks of the window.
    std::optional<Field> focusRequest;

  private:
    void setBar(Field f, int value);
    void setBox(Field f, const std::string& text);
    void barChanged(Field f);
    // The other size in proportion to `value` of `f`, rounded half to even.
    double proportional(Field f, double value) const;

    int formType_ = 0;
    double W_ = 1, H_ = 1;
    bool result_ = false, ctrlHeld_ = false;
    bool boxBusy_[2] = {false, false}, barBusy_[2] = {false, false};
};

// A box's text as a 16-bit integer (rounded half to even); nothing when it is not a number or
// does not fit.
std::optional<int> boxNumber(const std::string& text);

}  // namespace pennwyl
