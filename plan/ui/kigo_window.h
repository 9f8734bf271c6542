// FormKigo, the symbol tool window: the tools with their line kinds and hatch patterns, the
// hatch spacing, the registered-symbol choice, the bitmap settings and "3DDXFを表示". It shows
// KigoWindowState and forwards its events to the logic; while it is open, canvas clicks of the
// symbol mode go to the click processor.
#pragma once

#include <array>
#include <memory>

#include "core/app.h"
#include "core/ui/palette_window.h"
#include "plan/kigo_palette.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brak {

class FormKigo : public PaletteWindow {
    Q_OBJECT
  public:
    FormKigo(App& app, std::shared_ptr<SymbolModeTools> tools, QWidget* parent = nullptr);
    ~FormKigo() override;

    KigoWindowState& state() { return state_; }
    // Selects Option1(k), Option2(k) as a click would.
    void selectTool(int k);
    void selectLineKind(int k);
    // Shows the state again (after the logic or a picker changed it).
    void refresh() override;

    QPushButton* command1() const { return command1_; }
    QRadioButton* option1(int k) const { return option1_[size_t(k)]; }
    QRadioButton* option2(int k) const { return option2_[size_t(k)]; }
    QRadioButton* option3(int k) const { return option3_[size_t(k)]; }
    QRadioButton* option4(int k) const { return option4_[size_t(k)]; }
    QLineEdit* spacingField() const { return text1_; }
    QLabel* symbolLabel() const { return label3_; }
    QLabel* angleLabel() const { return label4_; }
    QComboBox* sizeBox() const { return combo1_; }
    QCheckBox* check(int k) const { return checks_[size_t(k - 1)]; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::shared_ptr<SymbolModeTools> tools_;
    KigoWindowState state_;
    QPushButton* command1_ = nullptr;
    std::array<QRadioButton*, 10> option1_{};
    std::array<QRadioButton*, 6> option2_{};
    std::array<QRadioButton*, 4> option3_{};
    std::array<QRadioButton*, 2> option4_{};
    QLineEdit* text1_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label4_ = nullptr;
    QComboBox* combo1_ = nullptr;
    std::array<QCheckBox*, 3> checks_{};
};

}  // namespace brak
