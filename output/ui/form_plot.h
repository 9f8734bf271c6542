// FormPlot "作図", the output window of the output modes 90 to 93: the left panel with the
// drawing list, scale and orientation, place and remove, the run and end buttons, the plan
// type and the settings summary, and the sheet preview beside it. A thin shell over
// OutputWindow (output/output_window.h), which it implements the host of.
#pragma once

#include <QWidget>

#include <array>
#include <functional>

#include "core/app.h"
#include "core/qimage_canvas.h"
#include "output/runs/output_window.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace brak::ui {

class SheetPreview;

class FormPlot : public QWidget, public OutputHost {
    Q_OBJECT
  public:
    // Form_Load runs here; EditMode already holds the mode.
    FormPlot(App& app, const OutputModeTable& modes, QWidget* parent = nullptr);
    ~FormPlot() override;

    OutputWindow& output() { return window_; }
    QImageCanvas& preview() { return canvas_; }

    // Called after the window has been unloaded (the main window takes it out).
    std::function<void()> onUnloaded;
    // Makes the plotter port (tests give a fake); default the serial port.
    std::function<std::unique_ptr<PlotterPort>()> portFactory;

    // Controls, for tests.
    QComboBox* drawingList() const { return combo2_; }
    QComboBox* orientationList() const { return combo1_[0]; }
    QComboBox* scaleList() const { return combo1_[1]; }
    QComboBox* planTypeList(int i) const { return combo3_[static_cast<size_t>(i)]; }
    QRadioButton* option(int i) const { return option1_[static_cast<size_t>(i)]; }
    QPushButton* runButton() const { return command1_; }
    QPushButton* endButton() const { return command2_; }
    QPushButton* settingsButton() const { return command3_; }
    QLabel* summary(int i) const { return label1_[static_cast<size_t>(i)]; }
    QWidget* sheetPreview() const;
    // The preview pixel of a sheet point.
    QPoint previewPixel(double x, double y) const;

    // OutputHost.
    void refresh() override;
    void setWindowsEnabled(bool enabled) override;
    void setHourglass(bool shown) override;
    bool hourglass() const override;
    void pumpEvents() override;
    void openSettings() override;
    void unload() override;
    std::unique_ptr<PlotterPort> makePort() override;
    std::unique_ptr<SendProgressView> openSendProgress() override;
    ExportFormatChoice chooseExportFormat(int lineWidth) override;
    std::string confirmExportPath(const std::string& proposed, int format) override;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    friend class SheetPreview;
    template <class F>
    void guarded(F&& f);
    void build();
    void fitTexts();
    void layoutPreview();

    App& app_;
    QImageCanvas canvas_;
    OutputWindow window_;
    bool refreshing_ = false;
    bool unloaded_ = false;
    int hourglassDepth_ = 0;
    int panelWidth_ = 0;
    qint64 lastPump_ = 0;

    QWidget* picture2_ = nullptr;
    SheetPreview* picture3_ = nullptr;
    std::array<QRadioButton*, 2> option1_{};
    QComboBox* combo2_ = nullptr;
    std::array<QComboBox*, 2> combo1_{};
    std::array<QComboBox*, 2> combo3_{};
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    QGroupBox* frame3_ = nullptr;
    std::array<QLabel*, 5> label1_{};
};

}  // namespace brak::ui
