// The fittings and rooms list window.
#include "schedules/ui/form_hirosu.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include "common/steps.h"
#include "common/ui/print_job.h"
#include "common/ui/text_room.h"
#include "common/ui/twips.h"
#include "schedules/list_printing.h"
#include "schedules/schedule_csv.h"

namespace brak::ui {

namespace {

struct ColumnLook {
    int twips;
    Qt::Alignment align;
};
const ColumnLook kColumns[9] = {
    {300, Qt::AlignRight | Qt::AlignVCenter}, {300, Qt::AlignRight | Qt::AlignVCenter},
    {1100, Qt::AlignLeft | Qt::AlignTop},     {600, Qt::AlignHCenter | Qt::AlignVCenter},
    {1400, Qt::AlignLeft | Qt::AlignTop},     {800, Qt::AlignRight | Qt::AlignVCenter},
    {800, Qt::AlignRight | Qt::AlignVCenter}, {800, Qt::AlignRight | Qt::AlignVCenter},
    {2100, Qt::AlignLeft | Qt::AlignTop},
};

// The hourglass while the list prints; the arrow again however printing ends.
struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

FormHirosu::FormHirosu(App& app, QPrinter& printer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      app_(app),
      printer_(printer) {
    setObjectName("FormHirosu");
    setWindowTitle(QStringLiteral("建具設定リスト"));
    setModal(true);
    grid1_ = new QTableWidget(0, 9, this);
    grid1_->setObjectName("MSFlexGrid1");
    grid1_->setGeometry(vb::twipsRect(0, 120, 8535, 2775));
    grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid1_->verticalHeader()->hide();
    grid1_->horizontalHeader()->setHighlightSections(false);
    QStringList captions;
    for (const char* c : fittingsGridCaptions()) captions << QString::fromUtf8(c);
    grid1_->setHorizontalHeaderLabels(captions);
    for (int c = 0; c < 9; ++c) {
        grid1_->setColumnWidth(c, kColumns[c].twips / 15);
        grid1_->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
    }

    auto button = [this](const char* name, const char* caption, int x, int w) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setGeometry(vb::twipsRect(x, 3000, w, 495));
        b->setAutoDefault(false);
        return b;
    };
    command1_ = button("Command1", "閉じる", 120, 1335);
    command5_ = button("Command5", "尺表示", 1800, 1215);
    command2_ = button("Command2", "印　刷", 3360, 1095);
    command3_ = button("Command3", "ﾌﾟﾘﾝﾀ選択", 4800, 1215);
    command4_ = button("Command4", "ﾌｧｲﾙ出力", 6360, 1095);
    // The unit button shows each of its three captions in turn.
    vb::reserveText(command5_, {QStringLiteral("ｍ表示"), QStringLiteral("mm表示")});
    connect(command1_, &QPushButton::clicked, this, [this] { accept(); });
    connect(command5_, &QPushButton::clicked, this,
            [this] { vb::guardEvent(app_.reporter(), [&] { unitClick(); }); });
    connect(command2_, &QPushButton::clicked, this,
            [this] { vb::guardEvent(app_.reporter(), [&] { printClick(); }); });
    connect(command3_, &QPushButton::clicked, this,
            [this] { vb::guardEvent(app_.reporter(), [&] { printerClick(); }); });
    connect(command4_, &QPushButton::clicked, this,
            [this] { vb::guardEvent(app_.reporter(), [&] { fileClick(); }); });

    resize(vb::twipsRect(0, 0, 8550, 3540).size());
    // The load: the list first, so that it shows even when a file cannot be written.
    vb::guardEvent(app_.reporter(), [&] {
        struct Fill {
            FormHirosu* w;
            ~Fill() { w->fillTable(); }
        } fill{this};
        HirosuLoad(app_, grid_);
    });
    vb::fitToText(this);
    setFixedSize(size());
    if (QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }
}

void FormHirosu::fillTable() {
    grid1_->setRowCount(static_cast<int>(grid_.rows.size()));
    for (int r = 0; r < grid1_->rowCount(); ++r)
        for (int c = 0; c < 9; ++c) {
            auto* item = new QTableWidgetItem(
                QString::fromStdString(grid_.rows[static_cast<size_t>(r)][static_cast<size_t>(c)]));
            item->setTextAlignment(kColumns[c].align);
            grid1_->setItem(r, c, item);
        }
    showSizes();
}

// The size columns in the unit shown; a column widens to its widest text or caption (names and
// accessories may be longer than the designed widths, and our fonts are wider than the
// designed ones), it never narrows below its designed width.
void FormHirosu::showSizes() {
    for (int r = 0; r < grid1_->rowCount(); ++r)
        for (int c = 5; c <= 7; ++c)
            grid1_->item(r, c)->setText(
                QString::fromStdString(grid_.rows[static_cast<size_t>(r)][static_cast<size_t>(c)]));
    const QFontMetrics fm(grid1_->font());
    const int margin =
        2 * (grid1_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid1_) + 1) + 2;
    const QFontMetrics header(grid1_->horizontalHeader()->font());
    for (int c = 0; c < 9; ++c) {
        int w = std::max(kColumns[c].twips / 15,
                         header.horizontalAdvance(grid1_->horizontalHeaderItem(c)->text()) + 8);
        for (int r = 0; r < grid1_->rowCount(); ++r)
            w = std::max(w, fm.horizontalAdvance(grid1_->item(r, c)->text()) + margin);
        grid1_->setColumnWidth(c, w);
    }
    command5_->setText(QString::fromStdString(unitButtonCaption(grid_.ListUnit)));
}

void FormHirosu::unitClick() {
    switchListUnit(grid_);
    showSizes();
}

void FormHirosu::printClick() {
    vb::MessageRequest m;
    m.text = "建具設定リストを印刷しますか。";
    m.title = "建具設定リストの印刷";
    m.buttons = vb::Buttons::YesNo;
    m.icon = vb::Icon::None;
    if (app_.ask(m) != vb::Answer::Yes) return;
    // Without a printer the print dialog offers the PDF printer; cancelled, nothing prints.
    const QString job = QString::fromStdString(app_.s.FileName) + QStringLiteral("_建具設定リスト");
    if (!vb::offerPdfWhenNoPrinter(printer_, this, job)) return;
    int pages = 0;
    {
        Hourglass busy;
        // A printer of the job's own: one that fails leaves the chosen one as it was.
        QPrinter printer(QPrinter::HighResolution);
        vb::copyPrinterSetup(printer_, printer);
        pages = printFittingsList(printer, grid_, app_.s.FileName, listDate(app_.svc.clock.now()));
    }
    if (pages == 0) {
        vb::MessageRequest e;
        e.text = "印刷できませんでした｡ﾌﾟﾘﾝﾀの設定を確認して下さい｡";
        e.title = "建具設定リストの印刷";
        e.buttons = vb::Buttons::Ok;
        e.icon = vb::Icon::Exclamation;
        app_.ask(e);
    }
}

void FormHirosu::printerClick() {
    // A cancel changes nothing.
    vb::choosePrinter(printer_, this,
                      QString::fromStdString(app_.s.FileName) + QStringLiteral("_建具設定リスト"),
                      QAbstractPrintDialog::PrintToFile);
}

void FormHirosu::fileClick() {
    const std::string folder = app_.s.EnvSetting(1);
    QFileDialog d(this, QStringLiteral("ＣＳＶファイル出力"), QString::fromStdString(folder));
    d.setObjectName("CsvSave");
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setNameFilter(QStringLiteral("ＣＳＶファイル  (*.csv)"));
    d.selectFile(QString::fromStdString(fittingsCsvDefaultPath(app_.s)));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    const ScheduleFiles files =
        writeScheduleFiles(app_.s, grid_, d.selectedFiles().first().toStdString());
    app_.ask(scheduleFilesWritten(files));
}

// The window closes only through "閉じる" (it has no close box).
void FormHirosu::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

}  // namespace brak::ui
