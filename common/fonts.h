// The Japanese fonts: the Windows face names used by the drawings map to Debian's IPA fonts.
#pragma once

#include <QFont>
#include <QString>

namespace vb {

// The IPA family standing in for a Windows face name ("ＭＳ 明朝", "ＭＳ Ｐゴシック" …).
// Unknown names map to IPA Gothic.
QString fontFamilyFor(const QString& windowsFace);

// Registers the face names as substitutions so that QFont("ＭＳ 明朝") finds IPA Mincho.
void installFontSubstitutions();

// The face and size every window of the programs shows its text in: the forms' default face
// "ＭＳ Ｐゴシック" (IPA P Gothic) at 9 points.
QFont programFont();
// Installs the substitutions and makes programFont() the application's font. Call once the
// QGuiApplication exists and before any window is made.
void installProgramFont();

}  // namespace vb
