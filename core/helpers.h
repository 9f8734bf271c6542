// Small routines shared by many editors: value swaps, JIS to Shift_JIS, and two text helpers.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "common/vb_types.h"

namespace brak {

inline void SwapInt(vb::Integer& a, vb::Integer& b) { std::swap(a, b); }
template <class T>
void SwapVar(T& a, T& b) {
    std::swap(a, b);
}

// Replaces a JIS X 0208 code (rows 1-7 and 16-92) by its Shift_JIS code; other codes stay.
void JisToSjis(vb::Integer& code);

// The text up to its first NUL, with leading and trailing blanks removed.
std::string StrZTrim(std::string_view text);

// The text before the last separator when that separator is at the third character or later,
// trimmed; otherwise the whole text trimmed. "\" in stored paths counts as "/".
std::string PathParent(std::string_view path);

}  // namespace brak
