// Loading drawings of the open set into the shared tables (ZumenRead).
#pragma once

#include <map>
#include <string>

#include "core/app.h"

namespace brak {

// Loads what ReqCode asks for: 0 the plan set (.M1, .M2, .CGK), 2 the elevation (.M3),
// 16 the detailed plan (.HS). For 2 and 16 an existing drawing prompts "新規作成しますか？"
// and the answer goes back in ReqCode (0 make anew, 3 keep). Returns false when the load
// failed (a file that cannot be read at all, an error the user left); then no table has
// changed, no editor may open on it, and `refusedFile`, when given, names the file that was
// refused (empty for an error the user left). A file cut short loads up to its last whole
// record (the panel list up to its first bad line): a copy of it is kept beside it and the user
// is told (where no copy can be kept, the file stays as it is and the user is told so).
bool ZumenRead(App& app, std::string* refusedFile = nullptr);

// The elevation faces of `into`'s set (.M3) into its DrawElem and DrawElemNext, without
// ZumenRead's question and without the file's header values; a missing file loads empty faces.
// Files cut short or refused are dealt with as ZumenRead deals with them; a refused file
// leaves `into` unchanged and the answer false.
// `ext` is ".M3" or the further elevation-type file ".M4" of the same layout.
bool ElevLoad(App& app, AppState& into, const std::string& ext = ".M3");
// The same for the detailed plan (.HS, floors 1 to 5), for its outputs.
bool DetailLoad(App& app, AppState& into);

// The files of a set given as bytes, by extension (".M1" …); an extension left out is a
// missing file.
using SetFileBytes = std::map<std::string, std::string>;
// Decodes what `req` asks for (0, 2 or 16) from `files` into the tables of `s`, as ZumenRead
// reads them from the folder, without reading or changing any file and without asking
// anything (the fuzz targets). False when a file is refused; `partly`, when given, tells
// whether a file was read only in part. Run-time errors throw VbError.
bool decodeSetFiles(AppState& s, int req, const SetFileBytes& files, bool* partly = nullptr);

// The message shown for a drawing file that cannot be loaded.
std::string damagedFileMessage(const std::string& fileName);
// The message shown for a folder, a FIFO or a device in a drawing file's place.
std::string notRegularFileMessage(const std::string& fileName);
// The message shown for a drawing file loaded in part, whose whole bytes are in `copyName`.
std::string partlyReadMessage(const std::string& fileName, const std::string& copyName);
// The same when no copy could be kept, for the reason of the error number `error` (70 a folder
// that cannot be written, 61 a full disk …): the file stays as it was.
std::string partlyReadUncopiedMessage(const std::string& fileName, int error);

}  // namespace brak
