// What the two JW-CAD readers share: little-endian values at offsets of the file, checked
// against its end, and the sheet sizes by sheet code.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace pennwyl::jwcad {

// Little-endian values at offsets of the file; nothing when they reach past its end.
class Bytes {
  public:
    explicit Bytes(std::string_view d) : d_(d) {}
    size_t size() const { return d_.size(); }
    bool has(size_t at, size_t n) const { return at <= d_.size() && n <= d_.size() - at; }
    std::string_view text(size_t at, size_t n) const {
        return at >= d_.size() ? std::string_view() : d_.substr(at, n);
    }
    template <class T>
    std::optional<T> get(size_t at) const {
        if (!has(at, sizeof(T))) return std::nullopt;
        T v;
        std::memcpy(&v, d_.data() + at, sizeof(T));  // the files and this machine are little-endian
        return v;
    }

  private:
    std::string_view d_;
};

// The A0 to A4 sheets, landscape; any other code is A4.
inline void sheetSize(double code, double& w, double& h) {
    static const double sheets[5][2] = {
        {1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};
    w = 297, h = 210;
    for (int i = 0; i < 5; ++i)
        if (code == i) w = sheets[i][0], h = sheets[i][1];
}

}  // namespace pennwyl::jwcad
