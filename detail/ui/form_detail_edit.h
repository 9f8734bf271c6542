// FormHSsk, the detailed-plan palette: the tools with their guide shapes, line kinds and
// hatching patterns, the hatching spacing, the registered-symbol choice and "置換複写する". It
// shows HsWindowState and forwards its events to the logic; while it is open, canvas clicks of
// edit mode 20 go to HSEdit.
#pragma once

#include <array>
#include <memory>

#include "core/app.h"
#include "core/ui/palette_window.h"
#include "detail/edit_palette.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace brak {

class FormHSsk : public PaletteWindow {
    Q_OBJECT
  public:
    FormHSsk(App& app, std::shared_ptr<HsPalette> palette, QWidget* parent = nullptr);
    ~FormHSsk() override;

    HsWindowState& state() { return state_; }
    // Option1(k) chosen as a click would.
    void selectTool(int k);
    // Shows the state again (after the logic or the picker changed it).
    void refresh() override;

    QRadioButton* option1(int k) const { return option1_[size_t(k)]; }
    QRadioButton* option2(int k) const { return option2_[size_t(k)]; }
    QRadioButton* option3(int k) const { return option3_[size_t(k)]; }
    QComboBox* combo1() const { return combo1_; }
    QLineEdit* spacingField() const { return text1_; }
    QLabel* symbolLabel() const { return label3_; }
    QLabel* angleLabel() const { return label4_; }
    QCheckBox* check1() const { return check1_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::shared_ptr<HsPalette> palette_;
    HsWindowState state_;
    std::array<QRadioButton*, 10> option1_{};
    std::array<QRadioButton*, 6> option2_{};
    std::array<QRadioButton*, 4> option3_{};
    QComboBox* combo1_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label4_ = nullptr;
    QCheckBox* check1_ = nullptr;
};

}  // namespace brak
