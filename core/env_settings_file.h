// Muprset.isu, the environment settings file of the program folder: the one reader every
// part of the program reads it through, and the repair of its folder items.
#pragma once

#include <string>
#include <vector>

namespace brak {

constexpr const char* kSettingsFileName = "Muprset.isu";
constexpr int kSettingsItems = 14;

// Reads up to 14 items (one quoted item a line), stopping at the end of the file; missing
// items are empty. A missing file is created empty first. Only a regular file of at most
// 1 MiB is read (errors as readWholeFile). Folder items (1 to 3) read with "\" get "/".
std::vector<std::string> readSettingsItems(const std::string& appDir);
// The items of the file's bytes, as readSettingsItems reads them.
std::vector<std::string> parseSettingsItems(const std::string& bytes);

// A folder item can be used when it is an absolute local folder: it begins with one "/" and
// holds no control character and nothing that is not text.
bool usableFolderItem(const std::string& item);
// The folder the program proposes for the drawing sets and what is made of them (DXF, SFC,
// bitmaps): a folder of the suite in the user's documents folder, where the user finds them
// ("~/ドキュメント/Brakmoor/"), made when missing. Ends in "/".
std::string defaultWorkFolder();
// A folder item as the settings dialog repairs it: an item that cannot be used becomes the
// default work folder; a "/" ends it.
std::string repairFolderItem(const std::string& item);

}  // namespace brak
