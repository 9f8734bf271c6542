// FormHeim, the plan input tool window: the tool rows with their lists, the column sizes and
// the registered-symbol row. It shows HeimWindowState and forwards its events to the logic;
// while it is open, canvas clicks of plan input go to the click processor.
#pragma once

#include <array>

#include "core/app.h"
#include "core/ui/palette_window.h"
#include "plan/heim_palette.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace brak {

class FormHeim : public PaletteWindow {
    Q_OBJECT
  public:
    FormHeim(App& app, QWidget* parent = nullptr);
    ~FormHeim() override;

    HeimWindowState& state() { return state_; }
    // Selects Option1(k) as a click would.
    void selectOption(int k);
    // Shows the state again (after the logic or a picker changed it).
    void refresh() override;

    QRadioButton* option(int k) const { return options_[static_cast<size_t>(k)]; }
    QComboBox* combo(int row) const { return combos_[static_cast<size_t>(row)]; }
    QLineEdit* sizeField(int i) const { return sizes_[static_cast<size_t>(i)]; }
    QLabel* symbolLabel() const { return label6_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    HeimWindowState state_;
    std::array<QRadioButton*, 9> options_{};
    std::array<QComboBox*, 5> combos_{};
    std::array<QLabel*, 2> sizeCaptions_{};
    std::array<QLabel*, 2> sizeUnits_{};
    std::array<QLineEdit*, 2> sizes_{};
    QLabel* label6_ = nullptr;
    QLabel* label7_ = nullptr;
};

}  // namespace brak
