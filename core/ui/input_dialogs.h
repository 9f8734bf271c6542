// The four small input dialogs of the editors. Each takes its initial value from DlgText and
// leaves its answer there; the empty text means cancelled.
//   FormMojin "文字入力": a text.         FormSojin "寸法入力": a dimension, digits only.
//   FormKai "複写する階選択": a floor.     FormDansu "段数確認": a stair's step count 1 to 19.
#pragma once

#include <QDialog>

#include "core/app.h"

class QLineEdit;
class QPushButton;

namespace brak {

// A text box with OK and cancel through DlgText: the box starts with DlgText, OK leaves the
// box's text there, cancel (or Esc) empties it; Enter in the box moves to OK.
class DlgTextDialog : public QDialog {
    Q_OBJECT
  public:
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

  protected:
    DlgTextDialog(App& app, QWidget* parent);
    // Makes the buttons and connects them, after the box exists.
    void finish(const char* ok, QRect okRect, const char* cancel, QRect cancelRect);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    App& app_;
};

class FormMojin : public DlgTextDialog {
    Q_OBJECT
  public:
    FormMojin(App& app, QWidget* parent = nullptr);
};

class FormSojin : public DlgTextDialog {
    Q_OBJECT
  public:
    FormSojin(App& app, QWidget* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class FormKai : public QDialog {
    Q_OBJECT
  public:
    FormKai(App& app, QWidget* parent = nullptr);
    QPushButton* Command1[5] = {};
    QPushButton* Command2 = nullptr;

  protected:
    void reject() override;

  private:
    App& app_;
};

class FormDansu : public QDialog {
    Q_OBJECT
  public:
    FormDansu(App& app, QWidget* parent = nullptr);
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;  // "中止": leaves DlgText empty, and the stair is not laid

  protected:
    void reject() override;

  private:
    void ok();
    App& app_;
};

// Opens the text dialog modally; DlgText passes through unchanged.
void MojinShow(App& app, QWidget* parent = nullptr);
// Opens the dimension dialog modally with the blanks of DlgText removed; an empty answer
// becomes "0".
void SojinShow(App& app, QWidget* parent = nullptr);
// Opens the floor and step dialogs modally (their callers set DlgText first).
void KaiShow(App& app, QWidget* parent = nullptr);
void DansuShow(App& app, QWidget* parent = nullptr);

}  // namespace brak
