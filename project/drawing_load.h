// Loading drawings of the open set into the shared tables (ZumenRead).
#pragma once

#include "core/app.h"

namespace brak {

// Loads what ReqCode asks for: 0 the plan set (.M1, .M2, .CGK), 2 the elevation (.M3),
// 16 the detailed plan (.HS). For 2 and 16 an existing drawing prompts "新規作成しますか？"
// and the answer goes back in ReqCode (0 make anew, 3 keep). Returns false when the load
// failed (a damaged file, an error the user left); then no table has changed and no editor
// may open on it.
bool ZumenRead(App& app);

// The message shown for a damaged drawing file.
std::string damagedFileMessage(const std::string& fileName);

}  // namespace brak
