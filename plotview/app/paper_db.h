// The paper database: hard-clip limits and reset P1/P2 per plotter model, paper and mode,
// carried as built-in records and written to "$ppaper.kq" in the settings folder.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace garvine {

// The built-in lines of "$ppaper.kq", in file order (269 lines).
const std::vector<std::string>& builtInPaperLines();

// Writes the built-in records to `path` (created or truncated); false when it cannot.
bool BuildPaperDb(const std::string& path);

// Outcome of a lookup: the record, or the fatal message that ends the run.
struct PaperLookup {
    std::array<double, 12> values{};
    std::string fatal;  // empty on success
};

// Looks the record of model code, paper code and expand flag up in the text of the file.
// `values` starts from `previous` so that a short record keeps the earlier numbers.
PaperLookup lookUpPaper(const std::string& fileText, int modelCode, int paperCode, int expand,
                        const std::array<double, 12>& previous);

// The whole road: open "$ppaper.kq" in `folder`, build it when missing, look the record up.
// With no folder (an empty one) the built-in records are looked up, and no file is read or
// written.
PaperLookup LoadPaperDb(const std::string& folder, int modelCode, int paperCode, int expand,
                        const std::array<double, 12>& previous);

}  // namespace garvine
