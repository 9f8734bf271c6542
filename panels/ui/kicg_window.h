// FormKicg, the CG panel tool window of the symbol mode: the command, the panel kind, the
// heights on their reference, the width, texture, model or colour of the panel, the panel list
// button and the kinds a range delete takes. It shows KicgWindowState and forwards its events
// to the logic; it keeps the model import window's members between its openings.
#pragma once

#include <array>
#include <memory>

#include "core/app.h"
#include "core/ui/palette_window.h"
#include "panels/kicg_palette.h"
#include "panels/model_import.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brak {

class FormKicg : public PaletteWindow {
    Q_OBJECT
  public:
    FormKicg(App& app, std::shared_ptr<SymbolModeTools> tools, QWidget* parent = nullptr);
    ~FormKicg() override;

    KicgWindowState& state() { return state_; }
    // Opening from the symbol window's "CG記号".
    void open();
    // Shows the state again.
    void refresh() override;

    QPushButton* command(int k) const { return commands_[size_t(k - 1)]; }
    QRadioButton* option1(int k) const { return option1_[size_t(k)]; }
    QRadioButton* option2(int k) const { return option2_[size_t(k)]; }
    QRadioButton* option3(int k) const { return option3_[size_t(k)]; }
    QCheckBox* check1() const { return check1_; }
    QCheckBox* check2(int k) const { return check2_[size_t(k)]; }
    QLineEdit* text1(int k) const { return text1_[size_t(k)]; }
    QLabel* picture() const { return picture_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::shared_ptr<SymbolModeTools> tools_;
    KicgWindowState state_;
    ModelImport model_;
    std::array<QPushButton*, 3> commands_{};
    std::array<QRadioButton*, 3> option1_{};
    std::array<QRadioButton*, 2> option2_{};
    std::array<QRadioButton*, 6> option3_{};
    QCheckBox* check1_ = nullptr;
    std::array<QCheckBox*, 5> check2_{};
    std::array<QLineEdit*, 7> text1_{};
    std::array<QLabel*, 4> heightLabels_{};
    std::array<QLabel*, 4> heightUnits_{};
    QLabel* label3_ = nullptr;
    QLabel* widthUnit_ = nullptr;
    QLabel* label10_ = nullptr;
    QLabel* picture_ = nullptr;
};

}  // namespace brak
