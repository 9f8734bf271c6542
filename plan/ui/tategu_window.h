// FormTategu, the fittings tool window: the fitting and 内法 heights in 尺 and millimetres
// with their diagram, the fitting classes, the accessory boxes, the registered-fitting labels
// and the "設定リスト" button. It shows TateguPalette and forwards its events to the logic;
// while it is open, canvas clicks of the fittings mode go to TateguSet.
#pragma once

#include <array>

#include "core/app.h"
#include "core/ui/palette_window.h"
#include "plan/tategu_palette.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brak {

class FormTategu : public PaletteWindow {
    Q_OBJECT
  public:
    FormTategu(App& app, QWidget* parent = nullptr);
    ~FormTategu() override;

    TateguPalette& state() { return state_; }
    // Selects Option1(k) as a click would.
    void selectOption(int k);
    void refresh() override;

    QRadioButton* option(int k) const { return options_[static_cast<size_t>(k)]; }
    QCheckBox* accessory(int k) const { return checks_[static_cast<size_t>(k)]; }
    QLineEdit* shakuBox(int k) const { return text1_[static_cast<size_t>(k)]; }
    QLineEdit* mmBox(int k) const { return text2_[static_cast<size_t>(k)]; }
    QLabel* registeredLabel(int k) const { return label5_[static_cast<size_t>(k)]; }
    QPushButton* listButton() const { return command1_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool heightBoxEvent(QLineEdit* box, bool metric, int k, QEvent* event);

    TateguPalette state_;
    std::array<QRadioButton*, 4> options_{};
    std::array<QCheckBox*, 7> checks_{};
    std::array<QLineEdit*, 2> text1_{};
    std::array<QLineEdit*, 2> text2_{};
    std::array<QLabel*, 2> label5_{};
    QPushButton* command1_ = nullptr;
};

}  // namespace brak
