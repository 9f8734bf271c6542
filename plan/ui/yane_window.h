// FormYane, the roof tool window: the eave tools, the roof input with its base, tile direction,
// pitch and height boxes, the bulk roof, the content display with its value boxes and the kind
// change, and the face deletion. FormYch, the roof-line kind dialog it opens. Both show the
// logic's state (plan/roof_palette.h) and forward their events to it; while FormYane is open,
// canvas clicks of the roof mode go to the roof click handler.
#pragma once

#include <QDialog>
#include <array>

#include "core/app.h"
#include "core/ui/palette_window.h"
#include "plan/roof_palette.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brak {

class FormYane : public PaletteWindow {
    Q_OBJECT
  public:
    FormYane(App& app, QWidget* parent = nullptr);
    ~FormYane() override;

    YaneWindowState& state() { return state_; }
    // Selects Option1(k) as a click would.
    void selectOption(int k);
    // Shows the state again (after a click or a command changed it).
    void refresh() override;

    QRadioButton* option(int k) const { return options_[static_cast<size_t>(k)]; }
    QComboBox* tileCombo() const { return combo1_; }
    QComboBox* baseCombo() const { return combo2_; }
    QComboBox* bulkCombo() const { return combo3_; }
    QLineEdit* box(int i) const { return texts_[static_cast<size_t>(i)]; }
    QLabel* valueBox(int i) const { return values_[static_cast<size_t>(i)]; }
    QPushButton* kindButton() const { return command1_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void openKindDialog();

    YaneWindowState state_;
    std::array<QRadioButton*, 7> options_{};
    std::array<QLineEdit*, 4> texts_{};
    std::array<QLabel*, 6> values_{};
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QComboBox* combo3_ = nullptr;
    QLabel* heightCaption_ = nullptr;
    std::array<QWidget*, 3> pitchRow_{};
    QPushButton* command1_ = nullptr;
};

// "屋根線変更": the displayed roof line's kind changed to another of its family.
class FormYch : public QDialog {
    Q_OBJECT
  public:
    FormYch(App& app, YanePalette& palette, QWidget* parent = nullptr);
    QRadioButton* option(int k) const { return options_[static_cast<size_t>(k)]; }
    QPushButton* changeButton() const { return command1_; }
    QPushButton* cancelButton() const { return command2_; }

  protected:
    // The dialog closes only through its two buttons.
    void reject() override {}

  private:
    App& app_;
    YanePalette& palette_;
    std::array<QRadioButton*, 7> options_{};
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
};

}  // namespace brak
