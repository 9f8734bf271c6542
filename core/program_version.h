// The program's title and version as the main window caption and the version window show them.
#pragma once

#include <string>

namespace brak {

constexpr int kVersionMajor = 3;
constexpr int kVersionMinor = 91;
inline constexpr const char* kProgramTitle = "MorvanePro";

// "MorvanePro  3.91": the title, two blanks, the major version ("#0"), ".", the minor ("00").
std::string mainCaption(int major = kVersionMajor, int minor = kVersionMinor);
// "ﾊﾞｰｼﾞｮﾝ 3.91".
std::string versionLabel(int major = kVersionMajor, int minor = kVersionMinor);
// "MorvaneProのﾊﾞｰｼﾞｮﾝ情報".
std::string versionWindowCaption();

}  // namespace brak
