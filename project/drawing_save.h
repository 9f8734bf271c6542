// Saving the open drawing into the set's files and its index entry (ZumenSave).
#pragma once

#include <string>

#include "common/files.h"
#include "core/app.h"

namespace brak {

struct SaveOptions {
    // Called at each step of putting the new files in place (tests; see saveFileGroup).
    vb::GroupSaveHook beforeStep;
};

// Writes what ReqCode asks for (100 plan set, 300 elevation, 1100 detailed plan) and updates
// the set's index entry. Every file is built whole in memory first; then all of them, the index
// included, replace their old copies as one (saveFileGroup), so the set on disk is always
// wholly the old or wholly the new one. The data folder's lock is held throughout (see
// DataFolderLock), so saves of other programs into the folder wait their turn. When any step
// fails the drawing stays in memory and the answer is false.
bool ZumenSave(App& app, const SaveOptions& options = {});

// The box of a save refused by a file it must read first and cannot: one larger than its format
// holds (or than the index is read to), or, with `notRegular`, a folder, a FIFO or a device in
// its place. It names the file.
std::string unreadableOnSaveMessage(const std::string& fileName, bool notRegular);

}  // namespace brak
