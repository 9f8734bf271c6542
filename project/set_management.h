// Managing drawing sets as a whole: deleting a set with all its files, and copying the data
// folder to a backup folder and back.
#pragma once

#include <string>
#include <vector>

#include "core/app.h"

namespace brak {

// The extensions the bulk delete removes, in order.
std::vector<std::string> setFileExtensions();

// ZumenErase: frees the set's index entry in `folder` and removes its files, matched by the
// whole name (name directly followed by the extension), holding the folder's lock. The name
// must pass isValidSetName; false (and nothing touched) otherwise. EnvSetting(1) and FileName
// are restored afterwards.
bool ZumenErase(App& app, const std::string& folder, const std::string& setName);

// Copies every regular file directly in `from` to `to`, replacing files of the same name;
// symbolic links are neither followed nor copied, and nothing is written through one.
// Source and target the same folder is refused (false, nothing copied).
enum class CopyResult { Done, SameFolder, Stopped };
CopyResult copyDataFolder(App& app, const std::string& from, const std::string& to);

// The backup folder proposed for a data folder: beside it, where the user sees it, named after
// it ("…/Brakmoor/" gives "…/Brakmoor-Backup/"); the program folder's "Backup/" only where the
// data folder has no parent to stand beside (none set, or the root).
std::string proposedBackupFolder(const std::string& dataFolder, const std::string& appDir);

}  // namespace brak
