// The message table of the run-time error boxes.
#include "common/error_box.h"

#include "common/vb_error.h"
#include "common/vb_format.h"

namespace vb {

namespace {

enum class BoxKind { Ok, AbortRetryIgnore, RetryCancel };

struct Entry {
    std::string message;
    BoxKind kind;
};

Entry lookup(int16_t n) {
    switch (n) {
        case 6:
        case 11:
            return {"データに間違いがあります。データの内容を確認して下さい。", BoxKind::Ok};
        case 7:
        case 14:
        case 28:
        case 322:
        case 735:
        case 31001:
            return {"メモリまたはテンポラリ領域が不足しています｡", BoxKind::Ok};
        case 52:
            return {"ファイル名に誤りがあります。確認して下さい。", BoxKind::Ok};
        case 53:
            return {"ファイルまたはプログラムが見つかりません。", BoxKind::Ok};
        case 57:
            return {"デバイス I/O エラーです。", BoxKind::AbortRetryIgnore};
        case 61:
            return {"ディスクの空き容量が不足しています｡", BoxKind::RetryCancel};
        case 62:
            return {"ファイルにこれ以上データがありません｡", BoxKind::Ok};
        case 68:
        case 71:
            return {"ディスク・デバイスが準備されていません｡", BoxKind::RetryCancel};
        case 70:
            return {"書き込みできません｡", BoxKind::RetryCancel};
        case 76:
            return {"指定されたパスが存在しないか、不正です。", BoxKind::Ok};
        // The serial port of a plotter: not there, not to be opened, or not taking the line
        // settings. Retry after mending the cable or the settings.
        case 8002:
            return {
                "用紙への出力ポートが見つかりません。\r\n"
                "　環境設定のCOMﾎﾟｰﾄの設定内容を確認して下さい。",
                BoxKind::AbortRetryIgnore};
        case 8005:
            return {
                "用紙への出力ポートを開けません。\r\n"
                "　出力デバイスの接続を確認して下さい。",
                BoxKind::AbortRetryIgnore};
        case 8015:
            return {
                "用紙への出力ポートに通信条件を設定できません。\r\n"
                "　環境設定のCOMﾎﾟｰﾄの設定内容を確認して下さい。",
                BoxKind::AbortRetryIgnore};
        // A data folder whose lock another program (or another user) held past the wait:
        // retry once it has finished saving.
        case kErrFolderInUse:
            return {
                "他のプログラムがデータフォルダを使用中です｡\r\n"
                "　しばらく待ってから再試行して下さい｡",
                BoxKind::RetryCancel};
        // A folder, a FIFO or a device where a file was to be read.
        case kErrNotRegularFile:
            return {"通常のファイルではないため読み込めません｡", BoxKind::Ok};
        case 31036:
            return {"ファイルへの書き込み中にエラーが発生しました｡", BoxKind::AbortRetryIgnore};
        case 31037:
            return {"ファイルの読み込み中にエラーが発生しました｡", BoxKind::AbortRetryIgnore};
        default:
            return {"", BoxKind::Ok};
    }
}

}  // namespace

std::string errorMessage(int16_t number) {
    return lookup(number).message;
}

MessageRequest errorBox(int16_t number) {
    const Entry e = lookup(number);
    MessageRequest box;
    box.title = "エラー確認";
    box.text = e.message + "\r\n";
    switch (e.kind) {
        case BoxKind::Ok:
            box.buttons = Buttons::Ok;
            box.icon = Icon::Critical;
            box.text += "エラーコード = " + Str(number);
            break;
        case BoxKind::AbortRetryIgnore:
            box.buttons = Buttons::AbortRetryIgnore;
            box.icon = Icon::Exclamation;
            box.defaultButton = 2;
            break;
        case BoxKind::RetryCancel:
            box.buttons = Buttons::RetryCancel;
            box.icon = Icon::Exclamation;
            box.defaultButton = 1;
            break;
    }
    return box;
}

bool offersRetryCancel(int16_t number) {
    return lookup(number).kind == BoxKind::RetryCancel;
}

}  // namespace vb
