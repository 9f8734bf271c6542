// Picture1, the tool palette at the left of the main window: the eight tool buttons, the
// selection and line shape lists, the colouring frame, the line widths, the hatch settings,
// the eraser sizes and the five colour boxes. It writes the palette state; the tools read it.
#pragma once

#include <QWidget>
#include <array>

#include "paint/palette.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pennwyl {

class ToolPalette : public QWidget {
    Q_OBJECT
  public:
    ToolPalette(PaintState& s, QWidget* parent);

    // The canvas operations a tool switch calls.
    PaletteHooks hooks;

    // Shows the state (tool, colours, borders) after the logic changed it.
    void refresh();
    // Selects a tool button the way a click does (Option1(index).Value = True).
    void selectTool(int index);
    // ResetTools: no button selected, no tool.
    void resetTools();
    // Shows only the hatch sample of HachKind.
    void showHatchSample();
    // PatDsp: the colouring swatch from the setting.
    void PatDsp();
    // fiload: the pattern image dialog.
    void fiload();

    std::array<QRadioButton*, 8> Option1{};
    QComboBox* Combo1 = nullptr;        // selection shape
    QComboBox* Combo2 = nullptr;        // line shape
    QCheckBox* Check1 = nullptr;        // 背面着色
    QCheckBox* Check2 = nullptr;        // 保護領域
    QCheckBox* Check3 = nullptr;        // 枠
    QPushButton* Command1 = nullptr;    // 着色実行
    std::array<QLabel*, 5> Image1{};    // line widths
    std::array<QLabel*, 3> Image2{};    // eraser sizes
    std::array<QLabel*, 5> Picture3{};  // colour boxes
    std::array<QLabel*, 7> Picture2{};  // hatch samples
    std::array<QLineEdit*, 2> Text1{};  // 横線数, 縦線数
    QLabel* LEAD2 = nullptr;            // the colouring swatch
    QLabel* Image3 = nullptr;           // swaps the two colouring colours

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void colourBoxClicked(int index);
    void colouringSettings();
    void hatchPicker();
    PaintState& s_;
    QButtonGroup* group_ = nullptr;
};

}  // namespace pennwyl
