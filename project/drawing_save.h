// Saving the open drawing into the set's files and its index entry (ZumenSave).
#pragma once

#include <functional>

#include "common/files.h"
#include "core/app.h"

namespace brak {

struct SaveOptions {
    // Called before each file replaces its old copy; throwing abandons the save (tests).
    std::function<void(const vb::fs::path&)> beforeCommit;
};

// Writes what ReqCode asks for (100 plan set, 300 elevation, 1100 detailed plan) and updates
// the set's index entry. Every file is built whole in memory first and then replaces its old
// copy; when any step fails, the files already replaced get their old content back, the
// drawing stays in memory and the answer is false.
bool ZumenSave(App& app, const SaveOptions& options = {});

}  // namespace brak
