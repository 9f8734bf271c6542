// FormHeya, the room tool window: the input style and room-text frames, the room-name list,
// the stair row with its direction, first step and six stair pictures, the delete and
// room-number rows. It shows HeyaWindowState and forwards its events to the logic; while it
// is open, canvas clicks of the room mode go to HeyaInput.
#pragma once

#include <array>

#include "core/app.h"
#include "core/ui/palette_window.h"
#include "plan/heya_palette.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace brak {

class FormHeya : public PaletteWindow {
    Q_OBJECT
  public:
    FormHeya(App& app, QWidget* parent = nullptr);
    ~FormHeya() override;

    HeyaWindowState& state() { return state_; }
    // Shows the state again.
    void refresh() override;

    QRadioButton* option(int k) const { return option1_[static_cast<size_t>(k)]; }
    QRadioButton* inputStyle(int k) const { return option2_[static_cast<size_t>(k)]; }
    QRadioButton* roomText(int k) const { return option3_[static_cast<size_t>(k)]; }
    QRadioButton* stairKind(int k) const { return option4_[static_cast<size_t>(k)]; }
    QComboBox* roomList() const { return combo1_; }
    QComboBox* direction() const { return combo2_; }
    QComboBox* roomNumber() const { return combo3_; }
    QLineEdit* firstStep() const { return text1_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    HeyaWindowState state_;
    std::array<QRadioButton*, 4> option1_{};
    std::array<QRadioButton*, 2> option2_{};
    std::array<QRadioButton*, 2> option3_{};
    std::array<QRadioButton*, 6> option4_{};
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QComboBox* combo3_ = nullptr;
    QLineEdit* text1_ = nullptr;
};

}  // namespace brak
