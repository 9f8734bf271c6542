// FormDXF, "3DDXF選択": the DXF face model import window. It chooses and reads a model, shows
// its face count, ranges, import sizes and seven views, and takes it over as the next 3DDXF
// panel in one of four orientations; it shows ModelImport and forwards its events.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <array>

#include "core/app.h"
#include "panels/model_import.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace brak {

class FormDXF : public QDialog {
    Q_OBJECT
  public:
    // Loads the window over the members `m` (kept by the caller between openings).
    FormDXF(App& app, ModelImport& m, QWidget* parent = nullptr);
    ~FormDXF() override;

    // Loads the window and shows it modally; returns when it has closed.
    static void showModel(App& app, ModelImport& m, QWidget* parent);

    QPushButton* chooseButton() const { return command1_; }
    QPushButton* cancelButton() const { return command2_; }
    QPushButton* orientation(int k) const { return command3_[size_t(k)]; }
    QLineEdit* sizeBox(int k) const { return text1_[size_t(k)]; }
    QLabel* view(int k) const { return views_[size_t(k)]; }
    QLabel* countLabel() const { return label1_; }
    QLabel* rangeLabel(int axis) const { return ranges_[size_t(axis)]; }
    QLabel* pathLabel() const { return label7_; }
    // DXFFIL: the file dialog, then the reading of the chosen file.
    void DXFFIL();
    // Shows the members again.
    void refresh();

    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    template <class F>
    void guarded(F&& f);
    void pumpEvents();

    App& app_;
    ModelImport& m_;
    QLabel* label7_ = nullptr;
    QLabel* label1_ = nullptr;
    std::array<QLabel*, 3> ranges_{};
    std::array<QLineEdit*, 3> text1_{};
    std::array<QLabel*, kModelViews> views_{};
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    std::array<QPushButton*, 4> command3_{};
    QElapsedTimer shown_;
};

}  // namespace brak
