// The work files of a detailed-plan creation run in the program folder: "DMH.KIG" (the copied
// drafting elements), "DMH.HXS" (the derived lines) and "DMH.DMD" (the bay-window elements).
// Each is collected whole in memory and written in one safe save; the build pass reads them
// back into the detailed-plan table and deletes them.
#pragma once

#include <string>

#include "core/app_state.h"

namespace brak::hs {

inline constexpr const char* kKigFile = "DMH.KIG";
inline constexpr const char* kHxsFile = "DMH.HXS";
inline constexpr const char* kDmdFile = "DMH.DMD";

// Detailed-plan elements a floor.
constexpr int kDetailElems = 5000;

// One record: the values in the list-output form (a minus sign or a blank, the digits, a
// blank), joined by ",", ended by CR LF.
void appendRecord(std::string& out, std::initializer_list<int> values);

// A work file being written: the records in memory, written whole by `save`.
struct WorkFile {
    std::string name;
    std::string text;
    // Writes the file into `folder` through the safe save (VbError on failure).
    void save(const std::string& folder) const;
};

// Reads the records of a work file: each line's comma-separated integers. A line that does not
// hold `fields` whole numbers in the Integer range is error 13 (type mismatch).
std::vector<std::vector<int>> readRecords(const std::string& text, size_t fields);

// Loads element records (floor, x1, y1, x2, y2, kind) into `DrawElem` as the next entries of
// their floors: a floor outside 1 to 5 is skipped, a floor holding 5000 elements takes no more.
void loadElementRecords(AppState& s, const std::vector<std::vector<int>>& records);

}  // namespace brak::hs
