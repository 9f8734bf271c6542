// The request file, the pen table and the settings files.
#include <gtest/gtest.h>

#include <clocale>

#include "plotview/app/settings.h"

using namespace garvine;

TEST(HandOffFile, RequestLinesAndPaperCodes) {
    const std::string printer = "\xcc\xdf\xd8\xdd\xc0";  // ﾌﾟﾘﾝﾀ in CP932
    struct C {
        std::string text;
        bool printer;
        int paper;
    } cases[] = {
        {"LPT1\r\n" + printer + "\r\nC:\\DATA\\HOUSE1BM.BMP\r\nA1\r\n", true, 3},
        {"LPT1\r\nx" + printer + "y\r\nC:\\DATA\\BM.BMP\r\nA2\r\n", true, 2},
        {"COM1\r\nHP-GL\r\nC:\\DATA\\BM.BMP\r\nA3\r\n", false, 1},
        {"LPT1\r\nﾌﾟﾘﾝﾀ\r\nC:\\My Documents\\plans\\HOUSE1BM.BMP\r\nA1\r\n", true, 3},
        {"LPT1\r\n" + printer + "\r\nC:\\BM.BMP\r\n", true, 0},  // no paper word: A4
        {"LPT1\r\n" + printer + "\r\n" + std::string(60, 'x') + "\r\nA3\r\n", true, 1},
        {"", false, 0},
        // The four values as blank-separated words, on one line or more.
        {"COM1 " + printer + " C:\\DATA\\BM.BMP A3\r\n", true, 1},
        {"LPT1\t" + printer + "  C:\\BM.BMP\tA2", true, 2},
        {"LPT1 " + printer + "\r\nC:\\BM.BMP\r\nA1\r\n", true, 3},
        {"COM1 HP-GL C:\\BM.BMP A3\r\n", false, 1},
        {"LPT1 " + printer + " " + std::string(60, 'x') + " A2\r\n", true, 2},
        {"LPT1 " + printer + " C:\\BM.BMP\r\n", true, 0},  // three words: A4
        // Empty lines and blanks before the request are passed over, in both forms.
        {"\r\nLPT1\r\n" + printer + "\r\nC:\\BM.BMP\r\nA1\r\n", true, 3},
        {"\r\n\r\nCOM1 " + printer + " C:\\BM.BMP A1\r\n", true, 3},
        {" \t\n  LPT1\n" + printer + "\nC:\\BM.BMP\nA2\n", true, 2},
    };
    for (const auto& c : cases) {
        HandOff h = parseHandOff(c.text);
        EXPECT_EQ(h.printerRequested(), c.printer) << c.text;
        EXPECT_EQ(h.paperCode(), c.paper) << c.text;
        EXPECT_LE(h.bitmapPath.size(), 15u);
        EXPECT_EQ(h.empty(), c.text.empty()) << c.text;
    }
    EXPECT_EQ(parseHandOff("\r\nLPT1\r\n" + printer + "\r\nC:\\BM.BMP\r\nA1\r\n").port, "LPT1");
    for (const char* nothing : {"\r\n", "\r\n\r\n  \t\r\n", " "})
        EXPECT_TRUE(parseHandOff(nothing).empty()) << nothing;
}

// The job is named after the drawing when the bitmap path names it whole.
TEST(HandOffFile, DrawingNameFromTheBitmapPath) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\P\\HOUSE1BM.BMP", "HOUSE1"},
        {"/tmp/ab/Xbm.bmp", "X"},
        {"HOUSE1BM.BMP", "HOUSE1"},
        {"C:\\DATA\\HOUSE1B", ""},  // cut at the field's length
        {"C:\\P\\BM.BMP", ""},
        {"C:\\P\\A?BM.BMP", ""},  // not a file name
        {"", ""},
    };
    for (const auto& [path, name] : cases) {
        HandOff h;
        h.bitmapPath = path;
        EXPECT_EQ(h.drawingName(), name) << path;
    }
}

// The fifth line names the job (set and sheet); a request of four lines, or a name that is no
// file name of its own, names none, and the four values read as before.
TEST(HandOffFile, JobNameFromTheFifthLine) {
    const std::string printer = "\xcc\xdf\xd8\xdd\xc0";
    const std::string sheet = "HOUSE1_\x95\x57\x8f\x80\x90\x7d_A3";  // HOUSE1_標準図_A3
    const std::pair<std::string, std::string> cases[] = {
        {"LPT1\r\n" + printer + "\r\nC:\\My Plans\\HOUSE1BM.BMP\r\nA3\r\n" + sheet + "\r\n", sheet},
        {"COM1 " + printer + " C:\\BM.BMP A3 " + sheet + "\r\n", sheet},
        {"LPT1\r\n" + printer + "\r\nC:\\BM.BMP\r\nA3\r\n", ""},
        {"LPT1\r\n" + printer + "\r\nC:\\BM.BMP\r\nA3\r\n../../home/x\r\n", ""},
        {"LPT1\r\n" + printer + "\r\nC:\\BM.BMP\r\nA3\r\n.hidden\r\n", ""},
        {"LPT1\r\n" + printer + "\r\nC:\\BM.BMP\r\nA3\r\nA\x01B\r\n", ""},
    };
    for (const auto& [text, name] : cases) {
        const HandOff h = parseHandOff(text);
        EXPECT_EQ(h.safeJobName(), name) << text;
        EXPECT_TRUE(h.printerRequested()) << text;
        EXPECT_EQ(h.paperCode(), 1) << text;
    }
    EXPECT_EQ(parseHandOff("LPT1\r\nX\r\nY\r\nA1\r\n" + std::string(100, 'n')).jobName.size(), 64u);
}

TEST(PenTable, ChoiceToDigits) {
    EXPECT_EQ(penDigitsForChoice(kFineLine), "00000000");
    EXPECT_EQ(penDigitsForChoice(kSize1), "11111111");
    EXPECT_EQ(penDigitsForChoice(kSize2), "22222222");
    EXPECT_EQ(penDigitsForChoice(kSize3), "33333333");
}

namespace {
std::string paramFor(const std::string& config, int paper = 3) {
    PlotSettings s = defaultSettings(paper, "11111111");
    applyConfigText(s, config);
    s.resX = s.resY == 180 ? 600 : s.resX;  // the print replaces the resolution
    if (s.resY == 180) s.resY = 600;
    return paramFileText(s, "plotout.gl", 109);
}
}  // namespace

TEST(SettingsFiles, ConfigLinesToParameterFileText) {
    EXPECT_EQ(paramFor(""),
              "-in plotout.gl\n-NOVRESET\n-NOWAIT\n-PC WKBGRMCY\n-PW 11111111\n-CC ESC/P\n"
              "-PT HP7585\n-PP A1\n-OP A4\n-RE 600\n-COLOR\n");
    const std::pair<std::string, std::string> cases[] = {
        {"-pp a3e\n", "-PP A3E\n"},
        {"-PP XYZ\n", "-PP A1E\n"},
        {"-PT HP7550\n-PP A3E\n", "-PT HP7550\n-PP A3\n"},
        {"-OP A3\n-DW 2000\n", "-DW 2000\n-RE"},
        {"-PX 2\n", "-PX 2.000000x2.000000\n"},
        {"-OX 1.5x2\n", "-OX 1.500000x2.000000\n"},
        {"-PW 33333333\n-PC KKKKKKKK\n-MONO\n", "-PC KKKKKKKK\n-PW 33333333\n"},
        {"-RE 300x360\n", "-RE 300x360\n"},
        {"junk\n-ZZ 1\n-PT HP9999\n", "-PT HP7585\n"},
        // A word ends at every control character; a value that is an option is refused.
        {"-PC KB\x0b-IN\x0bX.GL\n-PW 2\x01-in\n", "-PC KB\n-PW 2\n"},
        {"-PC -MONO\n-PW\n-PT\x0cHP7550\n", "-PC WKBGRMCY\n-PW 11111111\n-CC ESC/P\n-PT HP7550\n"},
    };
    for (const auto& [config, expected] : cases)
        EXPECT_NE(paramFor(config).find(expected), std::string::npos) << config << paramFor(config);
    EXPECT_EQ(paramFor("-PX 1\n").find("-PX"), std::string::npos);
    EXPECT_EQ(paramFor("-OP A3\n-DW 2000\n").find("-DH"), std::string::npos);
    EXPECT_NE(paramFor("-MONO\n").find("-MONO\n"), std::string::npos);
}

TEST(SettingsFiles, NumbersIgnoreTheLocale) {
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE"};
    bool german = false;
    for (const char* l : locales)
        if (std::setlocale(LC_ALL, l)) {
            german = true;
            break;
        }
    std::string text = paramFor("-PX 1.5x2.25\n-OX 0.5\n");
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(text.find("-PX 1.500000x2.250000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("-OX 0.500000x0.500000\n"), std::string::npos) << text;
    if (!german) GTEST_SKIP() << "no German locale installed; checked under the C locale only";
}
