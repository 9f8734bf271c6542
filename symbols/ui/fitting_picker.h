// FormMuTa, the fitting symbol picker: lists the internal fittings or the entrance doors of the
// fittings library, or the elevation symbols, previews the chosen entry and hands it back as the
// caption of the calling tool window's label.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "core/app.h"
#include "core/qimage_canvas.h"
#include "symbols/fitting_preview.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace brak {

struct FittingPickerRequest {
    // Which list the picker shows (EditMode and InputItem at its load decide it).
    FittingPickerList list = FittingPickerList::InternalFittings;
    // The caller's label: read at load into Text1, written by "決　　定".
    std::string* caption = nullptr;
    // Called when the picker closes (decided or cancelled) while the caller's label is not
    // empty: the caller selects its matching option there.
    std::function<void()> onUnload;
};

class FormMuTa : public QDialog {
    Q_OBJECT
  public:
    FormMuTa(App& app, FittingPickerRequest request, QWidget* parent = nullptr);
    ~FormMuTa() override;

    // Loads the picker and shows it modally; returns when it has been unloaded.
    static void pick(App& app, FittingPickerRequest request, QWidget* parent = nullptr);

    QLineEdit* Text1() const { return text1_; }
    QListWidget* List1() const { return list1_; }
    QWidget* Picture1() const { return picture1_; }
    QPushButton* Command1() const { return command1_; }
    QPushButton* Command2() const { return command2_; }
    const QImageCanvas& previewCanvas() const { return *canvas_; }

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void List1_Click(int row);
    template <class F>
    void guarded(F&& f);

    App& app_;
    FittingPickerRequest request_;
    bool unloaded_ = false;
    QLineEdit* text1_ = nullptr;
    QListWidget* list1_ = nullptr;
    std::unique_ptr<QImageCanvas> canvas_;
    QWidget* picture1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
};

}  // namespace brak
