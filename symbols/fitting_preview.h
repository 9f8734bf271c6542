// The fitting symbol picker's logic: which library it lists by the mode that opened it (the
// fittings palette's internal fittings or entrance doors, or the elevation palette's symbols),
// its caption and entries, and the preview of one entry on a canvas.
#pragma once

#include <string>
#include <vector>

#include "core/app.h"
#include "core/canvas.h"

namespace brak {

// What the picker lists, by EditMode and InputItem at its load.
enum class FittingPickerList { InternalFittings, EntranceDoors, ElevationSymbols };
FittingPickerList fittingPickerList(int editMode, int inputItem);

// The window caption: "内部建具選択", "玄関戸勝手口選択" or "登録記号".
std::string fittingPickerCaption(FittingPickerList list);

// TateguListLoad: the entries, the number in two digits and the 8-byte name (80 internal
// fittings 01 … 80, 19 entrance doors 01 … 19 named after fittings 81 … 99, or 60 elevation
// symbols); none when the library is missing or too short.
std::vector<std::string> TateguListLoad(App& app, FittingPickerList list);

// TateguPreview: clears the canvas and draws entry n (1-based list position) with its frame
// in magenta at the top left: fitting shapes as black lines, elevation symbols by their kind.
void TateguPreview(App& app, FittingPickerList list, int n, Canvas& canvas);

}  // namespace brak
