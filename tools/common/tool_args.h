// Small pieces the command-line developer tools share: whole numbers and picture sizes from
// their arguments, and a PNG written whole or not at all.
#pragma once

#include <QImage>
#include <QSaveFile>
#include <QString>

#include <charconv>
#include <optional>
#include <string>

namespace tools {

inline std::optional<int> wholeNumber(const std::string& text) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return v;
}

// "WxH" with both sides from `smallest` to `largest`.
inline std::optional<std::pair<int, int>> pictureSize(const std::string& text, int smallest,
                                                      int largest) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto w = wholeNumber(text.substr(0, x)), h = wholeNumber(text.substr(x + 1));
    if (!w || !h || *w < smallest || *h < smallest || *w > largest || *h > largest)
        return std::nullopt;
    return std::pair{*w, *h};
}

inline bool savePng(const QImage& image, const std::string& path) {
    QSaveFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

}  // namespace tools
