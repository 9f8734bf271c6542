// The detailed plans to DXF or SXF (output mode 93): placing and removing floors on the sheet
// of the detailed plans, and the conversion run that turns the placed floors into DXF.DUM
// records and writes them as one DXF or SXF file named after the set ("______H.DXF").
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "output/runs/output_window.h"
#include "output/sinks/detail_dxf_dum.h"

namespace brak {

// The half extents of the detailed plans' sheet in 1/100 mm for a paper code (A1 to A4); any
// other code gives 0 and 0.
ExportSheet detailExportSheet(int paperCode);

// The output file's bytes from the records read back, each line, circle and arc once: DXF for
// format 1, else SXF (2 for a black background, 3 for a white one) with the suggested `fileName`,
// the line width and the local time `written`.
std::string detailExportFile(std::vector<HsDumRecord> records, int format, int lineWidth,
                             int paperCode, const std::string& fileName, const std::tm& written);

// HSDxfOut: place (InputItem 1), remove (2) or run (3).
void HSDxfOut(OutputWindow& w);

// The output table of the detailed plans to DXF/SXF: mode 93.
void addDetailDxfMode(OutputModeTable& table);

}  // namespace brak
