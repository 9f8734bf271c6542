// Caption and version texts.
#include "core/program_version.h"

#include "common/vb_format.h"

namespace brak {

// Builds the caption and the version label on one number format, so the two agree; the minor is
// padded to two digits, so 3 and 5 give 3.05.
static std::string versionNumber(int major, int minor) {
    return vb::Format(major, "#0") + "." + vb::Format(minor, "00");
}

std::string mainCaption(int major, int minor) {
    return std::string(kProgramTitle) + "  " + versionNumber(major, minor);
}

std::string versionLabel(int major, int minor) {
    return "ﾊﾞｰｼﾞｮﾝ " + versionNumber(major, minor);
}

std::string versionWindowCaption() {
    return std::string(kProgramTitle) + "のﾊﾞｰｼﾞｮﾝ情報";
}

}  // namespace brak
