// TkpNewF, the size dialog of 新規作成 ("新規作成のサイズ選択"): a thin window over
// NewImageForm.
#pragma once

#include <QDialog>

#include "paint/new_image.h"

// Asks for the size and colour depth of a new picture. The getters read straight from the form,
// and UserResult() tells whether OK accepted it.
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace pennwyl {

class TkpNewF : public QDialog {
    Q_OBJECT
  public:
    explicit TkpNewF(QWidget* parent = nullptr);
    int GetWidth() const { return form_.width(); }
    int GetHeight() const { return form_.height(); }
    int GetBitsPerPixel() const { return form_.bits(); }
    bool UserResult() const { return result_; }

    // The widgets are children of the dialog, which deletes them.
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtHeight = nullptr;
    QCheckBox* Check1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* cboBitmapBits = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void show(const NewImageForm& f);
    NewImageForm form_;
    // Becomes true only when OK passes the form's check.
    bool result_ = false;
};

}  // namespace pennwyl
