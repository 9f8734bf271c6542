// TkpPrint, the print window (" 印 刷　 ＆　 印刷プレビュー"): the page of the printer's paper
// with the picture at the margins, the printer and paper, the margins, printing and the
// printer set-up.
#pragma once

#include <QDialog>
#include <QImage>
#include <array>

#include "common/services.h"
#include "paint/print_layout.h"

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

namespace pennwyl {

// What the print window reads of a printer.
PrinterInfo printerInfo(const QPrinter& printer);
// Whether the printer can print (a named printer, or a file to print into).
bool printerUsable(const QPrinter& printer);

class PagePreview;

class TkpPrint : public QDialog {
    Q_OBJECT
  public:
    TkpPrint(QPrinter& printer, vb::MessageService& messages, QWidget* parent);
    void setPicture(const QImage& picture);
    // The name a job printed into a file is proposed under: the picture's file name.
    void setJobName(const QString& name) { jobName_ = name; }

    // PsizeSet, PCHG and the buttons.
    void PsizeSet();
    void PCHG();
    void print();
    void printerSetup();

    PrintLayout layout;
    QPushButton* Command1 = nullptr;    // 印   刷
    QPushButton* Command4 = nullptr;    // 閉 じ る
    QPushButton* Command3 = nullptr;    // プリンタ 用紙選択
    QLabel* Label5 = nullptr;           // printer name
    QLabel* Label6 = nullptr;           // paper name
    std::array<QLineEdit*, 2> Text2{};  // paper width and height
    std::array<QLineEdit*, 4> Text1{};  // margins: top, left, right, bottom
    PagePreview* Picture2 = nullptr;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void marginTyped(int index, const QString& text);
    void marginLeft(int index);
    void showMargins();
    QString jobName() const;
    QPrinter& printer_;
    QString jobName_;
    vb::MessageService& messages_;
    QImage picture_;
};

// The preview page: white paper with the picture at the margins.
class PagePreview : public QWidget {
    Q_OBJECT
  public:
    explicit PagePreview(QWidget* parent) : QWidget(parent) {}
    PreviewLayout layout;
    QImage picture;

  protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace pennwyl
