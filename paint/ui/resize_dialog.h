// TkpSize, the resize dialog ("ﾘｻｲｽﾞ"): a thin window over ResizeForm.
#pragma once

#include <QDialog>

#include "paint/resize_form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace pennwyl {

class TkpSize : public QDialog {
    Q_OBJECT
  public:
    explicit TkpSize(QWidget* parent = nullptr);
    // Form type 0: the picture of `picture`'s size; 3: a selection of `reference`'s size.
    void InitTheForm(int formType, QSize reference, QSize picture);
    const ResizeForm& form() const { return form_; }

    QLineEdit* Value1Box = nullptr;
    QLineEdit* Value2Box = nullptr;
    QScrollBar* Value1Bar = nullptr;
    QScrollBar* Value2Bar = nullptr;
    QCheckBox* AspectRatioBox = nullptr;
    QCheckBox* ResampleBox = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void sync();
    ResizeForm form_;
};

}  // namespace pennwyl
