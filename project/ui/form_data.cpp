// The backup and restore dialog.
#include "project/ui/form_data.h"

#include <QDir>

#include "common/files.h"
#include "common/folder_path.h"
#include "common/ui/path_text.h"
#include "common/ui/text_room.h"
#include "project/set_management.h"

namespace brak::ui {

// Builds a dialog that copies the drawing-data folder to a backup folder or back again, and runs
// the copy. The two radio buttons hold the direction, which start() reads when the start button is
// pressed. One side of the copy is the folder in EnvSetting(1); the other is the path shown in
// label4_, which begins as a proposed folder and then follows the folder list. start() asks first,
// and closes the dialog only after a finished copy.
FormData::FormData(App& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
    setWindowTitle(QStringLiteral("図面ﾃﾞｰﾀ管理（保存・復元）"));
    setFixedSize(twSize(5895, 3270));
    setBackground(this, QColor(192, 192, 255));
    auto* l0 = new QLabel(QStringLiteral("図面データ保存場所"), this);
    l0->move(240 / 15, 120 / 15);
    label3_ = cellLabel(this, tw(1320, 360, 4455, 255), Qt::AlignLeft);
    label3_->setObjectName(QStringLiteral("Label3"));
    label2_ = new QLabel(QStringLiteral("↓"), this);
    label2_->setFont(boldFont(24));
    label2_->move(2280 / 15, 840 / 15);
    backup_ = new QRadioButton(QStringLiteral("ﾃﾞｰﾀのﾊﾞｯｸｱｯﾌﾟへの保存"), this);
    backup_->setGeometry(tw(3000, 720, 2535, 320));
    backup_->setChecked(true);
    restore_ = new QRadioButton(QStringLiteral("ﾃﾞｰﾀのﾊﾞｯｸｱｯﾌﾟから復元"), this);
    restore_->setGeometry(tw(3000, 1080, 2415, 320));
    auto* l1 = new QLabel(QStringLiteral("バックアップ保存場所"), this);
    l1->move(240 / 15, 1200 / 15);
    label4_ = cellLabel(this, tw(2280, 1440, 3495, 300), Qt::AlignLeft);
    label4_->setObjectName(QStringLiteral("Label4"));
    dir1_ = new FolderList(this);
    dir1_->setGeometry(tw(2640, 1760, 3135, 1350));
    start_ = new QPushButton(QStringLiteral("開　　始"), this);
    start_->setObjectName(QStringLiteral("Command2"));
    start_->setGeometry(tw(600, 2280, 1575, 375));
    start_->setAutoDefault(false);
    auto* stop = new QPushButton(QStringLiteral("中　　止"), this);
    stop->setObjectName(QStringLiteral("Command3"));
    stop->setGeometry(tw(600, 2760, 1575, 375));
    stop->setAutoDefault(false);

    // Only the arrow and the caption change here. The direction itself is read from backup_ in
    // start(), so there is no second copy of it to keep in step.
    connect(backup_, &QRadioButton::clicked, this, [this] {
        label2_->setText(QStringLiteral("↓"));
        start_->setText(QStringLiteral("保存の開始"));
    });
    connect(restore_, &QRadioButton::clicked, this, [this] {
        label2_->setText(QStringLiteral("↑"));
        start_->setText(QStringLiteral("復元を開始"));
    });
    connect(dir1_, &FolderList::released, this, [this] { vb::showPath(label4_, dir1_->path()); });
    connect(start_, &QPushButton::clicked, this, [this] { guarded(app_, [&] { start(); }); });
    connect(stop, &QPushButton::clicked, this, [this] { reject(); });

    // The button changes its caption after the layout is settled, so both later captions are named
    // before fitToText() runs.
    vb::reserveText(start_, {QStringLiteral("保存の開始"), QStringLiteral("復元を開始")});
    vb::fitToText(this);
    centreOnScreen(this, 800);
    vb::showPath(label3_, QString::fromStdString(app_.s.EnvSetting(1)));
    guarded(app_, [&] {
        QString folder =
            QString::fromStdString(proposedBackupFolder(app_.s.EnvSetting(1), app_.s.AppDir));
        // mkpath() also creates missing parents and succeeds when the folder is already there, so
        // opening the dialog repeatedly does no harm. It runs before the list is pointed at the
        // folder.
        QDir().mkpath(folder);
        dir1_->setPath(folder);
        vb::showPath(label4_, folder);
    });
}

void FormData::start() {
    bool backup = backup_->isChecked();
    vb::Answer a = app_.ask({backup ? "図面データをバックアップ保存場所に保存しますか？"
                                    : "バックアップ保存場所から図面データを復元しますか？",
                             "保存・復元　開始確認", vb::Buttons::YesNo, vb::Icon::None});
    if (a != vb::Answer::Yes) return;
    // label4_ is the only place where the dialog keeps the chosen backup folder, so it is read
    // back with shownPath(), the counterpart of the showPath() that wrote it.
    std::string data = app_.s.EnvSetting(1), other = vb::shownPath(label4_).toStdString();
    // The two folders swap places with the direction: a backup passes the data folder first, a
    // restore passes it last.
    CopyResult r = backup ? copyDataFolder(app_, data, other) : copyDataFolder(app_, other, data);
    if (r == CopyResult::SameFolder) {
        app_.ask({"保存場所とバックアップ保存場所が同じフォルダです。", "保存・復元",
                  vb::Buttons::Ok, vb::Icon::Exclamation});
        // The dialog stays open, so another backup folder can be picked.
        return;
    }
    if (r != CopyResult::Done) return;
    // Where the copy went, said once: the user is to find the backup again.
    app_.ask({backup ? "図面データを次のフォルダに保存しました｡\n" + other
                     : "図面データを次のフォルダに復元しました｡\n" + data,
              "保存・復元", vb::Buttons::Ok, vb::Icon::Information});
    accept();
}

}  // namespace brak::ui
