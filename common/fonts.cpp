// Font mapping table.
#include "common/fonts.h"

#include <QGuiApplication>

#include <array>
#include <utility>

namespace vb {

namespace {

// Maps Windows Japanese face names to IPA families, through direct lookup and through Qt's own
// substitution list, both fed by one table.
struct FaceMap {
    const char* windowsFace;
    const char* family;
};

// Japanese and English spellings need separate rows because the lookup compares whole names: "ＭＳ
// 明朝" and "MS Mincho" both give IPAMincho.
constexpr std::array<FaceMap, 8> kFaces{{
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"MS Gothic", "IPAGothic"},
    {"MS PGothic", "IPAPGothic"},
    {"MS Mincho", "IPAMincho"},
    {"MS PMincho", "IPAPMincho"},
}};

}  // namespace

QString fontFamilyFor(const QString& windowsFace) {
    for (const FaceMap& f : kFaces)
        if (windowsFace == QString::fromUtf8(f.windowsFace)) return QString::fromUtf8(f.family);
    // An unlisted or empty name, or one differing only in case, ends up here.
    return QStringLiteral("IPAGothic");
}

void installFontSubstitutions() {
    for (const FaceMap& f : kFaces)
        QFont::insertSubstitution(QString::fromUtf8(f.windowsFace), QString::fromUtf8(f.family));
}

QFont programFont() {
    QFont f(fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
    f.setPointSizeF(9);
    return f;
}

// The font set here is already an IPA family; the substitutions serve fonts requested elsewhere by
// Windows name.
void installProgramFont() {
    installFontSubstitutions();
    QGuiApplication::setFont(programFont());
}

}  // namespace vb
