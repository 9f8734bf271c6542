// The option block of the interpreter and the word forms that set it (the parameter file).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "plotview/raster/sink.h"

namespace garvine {

// The words of the parameter file and of the settings values: runs of bytes above 0x20, so
// every blank, tab, line end and other control character ends a word. There is no quoting.
std::vector<std::string> splitWords(std::string_view text);
// The first word of a text, at most `maxBytes` long; empty when there is none.
std::string firstWord(std::string_view text, size_t maxBytes = 79);
// The text with its ASCII letters in upper case (option words and paper names are compared so).
std::string upper(std::string s);

struct PenColours {
    std::array<Rgb, 256> pen{};
};

struct PlotOptions {
    int outputMode = 2;  // 0 printer, 1 file (nothing drawn), 2 view (nothing drawn here)
    int deviceW = 100, deviceH = 100;
    int viewW = 0, viewH = 0;
    int resX = 0, resY = 0;
    int dispX = 0, dispY = 0, dispW = -1, dispH = -1;
    int statX = 0, statY = 0, statW = -1, statH = -1;
    int modelCode = 1025;
    int plotterMode = 0;  // kept between files
    int paperCode = 0;
    int expand = 0;          // kept between files
    int paperDirection = 0;  // kept
    int outputPaper = 0;
    double plotterFactorX = 1, plotterFactorY = 1;
    double outputFactorX = 1, outputFactorY = 1;
    double magX = 0, magY = 0, magW = 100, magH = 100;
    int colourMode = 2;  // 2 monochrome, 8 colour
    std::array<int, 256> penWidthCodes{};
    bool penWidthsGiven = false;
    PenColours colours;
    int fileType = 0;
    bool debug = false, step = false, noWait = false, slow = false, frame = false, noVReset = false;
    std::string inputPath;  // empty: no input file
};

// Colour of one "-PC" letter.
Rgb colourOfLetter(char letter);

}  // namespace garvine
