// FormRitu, the elevation palette: loaded by RituOpen at the top of the tool column. Its load
// opens the elevation editor's menus and arms the solid line on face 1; its unload closes them.
// It shows RituWindowState and forwards its events to the logic; while it is open, canvas
// clicks of the elevation mode go to RituEdit.
#pragma once

#include <array>
#include <memory>

#include "core/app.h"
#include "core/ui/palette_window.h"
#include "elevation/ritu_palette.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace brak {

class FormRitu : public PaletteWindow {
    Q_OBJECT
  public:
    FormRitu(App& app, QWidget* parent = nullptr);
    ~FormRitu() override;

    RituWindowState& state() { return state_; }
    RituPalette& palette() { return *palette_; }
    // Selects Option1(k), Option2(k), Option3(k) as a click would.
    void selectTool(int k);
    void selectLineKind(int k);
    void selectHatch(int k);
    // Shows the state again (after the logic or a picker changed it).
    void refresh() override;

    QRadioButton* option1(int k) const { return option1_[size_t(k)]; }
    QRadioButton* option2(int k) const { return option2_[size_t(k)]; }
    QRadioButton* option3(int k) const { return option3_[size_t(k)]; }
    QLineEdit* spacingField() const { return text1_; }
    QLabel* symbolLabel() const { return label3_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::shared_ptr<RituPalette> palette_;
    RituWindowState state_;
    std::array<QRadioButton*, 12> option1_{};
    std::array<QRadioButton*, 6> option2_{};
    std::array<QRadioButton*, 4> option3_{};
    QLineEdit* text1_ = nullptr;
    QLabel* label3_ = nullptr;
};

}  // namespace brak
