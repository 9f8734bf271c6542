// The work files of a detailed-plan creation run: their record form, their save and their load.
#include "detail/work_files.h"

#include <charconv>

#include "common/files.h"

namespace brak::hs {

void appendRecord(std::string& out, std::initializer_list<int> values) {
    bool first = true;
    for (int v : values) {
        if (!first) out += ',';
        first = false;
        if (v >= 0) out += ' ';
        char digits[16];
        auto r = std::to_chars(digits, digits + sizeof digits, v);
        out.append(digits, r.ptr);
        out += ' ';
    }
    out += "\r\n";
}

void WorkFile::save(const std::string& folder) const {
    vb::safeSave(vb::fs::path(folder) / name, text);
}

std::vector<std::vector<int>> readRecords(const std::string& text, size_t fields) {
    std::vector<std::vector<int>> records;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(' ') == std::string_view::npos) continue;
        std::vector<int> values;
        size_t p = 0;
        while (p <= line.size()) {
            size_t comma = line.find(',', p);
            if (comma == std::string_view::npos) comma = line.size();
            std::string_view field = line.substr(p, comma - p);
            while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
            while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
            int v = 0;
            auto r = std::from_chars(field.data(), field.data() + field.size(), v);
            if (field.empty() || r.ec != std::errc() || r.ptr != field.data() + field.size() ||
                v < -32768 || v > 32767)
                vb::throwError(13);
            values.push_back(v);
            p = comma + 1;
        }
        if (values.size() != fields) vb::throwError(13);
        records.push_back(std::move(values));
    }
    return records;
}

void loadElementRecords(AppState& s, const std::vector<std::vector<int>>& records) {
    for (const std::vector<int>& r : records) {
        const int floor = r[0];
        if (floor < 1 || floor > kFloors) continue;
        const int n = s.DrawElemNext(floor);
        if (n > kDetailElems) continue;
        for (int f = 1; f <= 5; ++f) s.DrawElem(floor, f, n) = r[size_t(f)];
        s.DrawElemNext(floor) = n + 1;
    }
}

}  // namespace brak::hs
