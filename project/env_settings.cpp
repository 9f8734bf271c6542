// Muprset.isu reading, repair and writing; port devices.
#include "project/env_settings.h"

#include <cstdlib>

#include "common/cp932.h"
#include "common/files.h"
#include "common/vb_format.h"
#include "common/vb_text.h"
#include "common/vb_types.h"

namespace brak {

namespace {

vb::fs::path settingsPath(const std::string& appDir) {
    return vb::fs::path(appDir) / kSettingsFileName;
}

std::string oneOf(const std::string& item, std::initializer_list<const char*> allowed,
                  const char* fallback) {
    for (const char* a : allowed)
        if (item == a) return item;
    return fallback;
}

}  // namespace

// Items past the fourteenth are ignored, and items missing from a short list stay empty, which the
// checks below turn into defaults. The order of the items is fixed, since each check goes by
// index.
SettingsItems repairSettings(const std::vector<std::string>& in) {
    SettingsItems it;
    for (size_t i = 0; i < in.size() && i < it.size(); ++i) it[i] = in[i];
    // The drawings and what is made of them go where the user finds them, together.
    for (size_t i = 0; i < 3; ++i) it[i] = repairFolderItem(it[i]);
    std::string port = it[3];
    // Padding or cutting to four characters makes port[3] safe to read and repairs near misses:
    // "COM" becomes "COM " and then "COM1", "COM12" is cut to "COM1", and "LPT7" becomes "LPT1".
    port.resize(4, ' ');
    std::string head = port.substr(0, 3);
    if (head != "COM" && head != "LPT")
        port = "LPT1";
    else if (port[3] < '1' || port[3] > '4')
        port[3] = '1';
    it[3] = port;
    it[4] = oneOf(it[4], {"HP-GL", "GP-GL", "プリンタ"}, "プリンタ");
    it[5] = oneOf(it[5], {"左下端", "中央"}, "中央");
    it[6] = oneOf(it[6], {"0.1", "0.025"}, "0.1");
    it[7] = oneOf(it[7], {"A1", "A2", "A3", "A4"}, "A3");
    it[8] = oneOf(it[8], {"2400", "4800", "9600", "19200"}, "9600");
    it[9] = oneOf(it[9], {"8", "7"}, "8");
    it[10] = oneOf(it[10], {"なし", "奇数", "偶数"}, "なし");
    it[11] = oneOf(it[11], {"1", "1.5", "2"}, "1");
    it[12] = oneOf(it[12], {"なし", "Xon/Xoff", "ﾊｰﾄﾞｳｪｱ"}, "なし");
    double module = vb::Val(it[13]);
    if (it[13].empty() || module < 1800 || module > 2010) it[13] = "1820";
    return it;
}

std::string settingsFileBytes(const SettingsItems& items) {
    vb::TextWriter w;
    for (const std::string& item : items) w.write({item});
    return w.bytes();
}

void writeSettings(const std::string& appDir, const SettingsItems& items) {
    vb::safeSave(settingsPath(appDir), settingsFileBytes(items));
}

int newSetModule(const std::vector<std::string>& items) {
    // The items may come here unrepaired, so the length and the range are checked again; a list of
    // fewer than 14 items gives 1820.
    std::string m = items.size() >= 14 ? items[13] : std::string();
    double v = vb::Val(m);
    if (m.empty() || v < 1800 || v > 2010) return 1820;
    return vb::CInt(v);
}

std::string portDevice(const std::string& portName) {
    // The length must match exactly, as nothing is trimmed or padded here: "COM1 " with a trailing
    // space gives an empty result.
    if (portName.size() != 4) return {};
    std::string head = portName.substr(0, 3);
    char digit = portName[3];
    if ((head != "COM" && head != "LPT") || digit < '1' || digit > '4') return {};
    std::string env = "BRAKMOOR_PORT_" + portName;
    // A variable that is set but empty counts as not set, so the default device is used.
    if (const char* dev = std::getenv(env.c_str()); dev && *dev) return dev;
    // Port names count from 1 and the devices from 0: "COM3" gives n = 2 and so /dev/ttyS2.
    int n = digit - '1';
    return (head == "COM" ? "/dev/ttyS" : "/dev/lp") + std::to_string(n);
}

}  // namespace brak
