// The environment settings file Muprset.isu: its 14 items and their repair, the writer, the
// module proposed for a new set, and the plotter port devices (its reader is in core/).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/env_settings_file.h"

namespace brak {

using SettingsItems = std::array<std::string, kSettingsItems>;

// The items as the settings dialog shows them: every broken or missing item repaired to its
// default. Default folders that are missing are created.
SettingsItems repairSettings(const std::vector<std::string>& items);

// The file's bytes: 14 lines, each the item in double quotes, CP932, CRLF.
std::string settingsFileBytes(const SettingsItems& items);
// Writes the file through the safe-save path.
void writeSettings(const std::string& appDir, const SettingsItems& items);

// Item 14 as the module of a new set: 1820 when it is empty or outside 1800 to 2010.
int newSetModule(const std::vector<std::string>& items);

// The device that stands for a port name of the settings ("COM1".."COM4", "LPT1".."LPT4"):
// COMn is /dev/ttyS(n-1) and LPTn /dev/lp(n-1), unless BRAKMOOR_PORT_<name> names another
// device (a pseudo-terminal in tests). Empty for any other name.
std::string portDevice(const std::string& portName);

// Whether a port name is a serial port (shows the serial-line settings).
inline bool isSerialPort(const std::string& portName) {
    return portName.rfind("COM", 0) == 0;
}

}  // namespace brak
