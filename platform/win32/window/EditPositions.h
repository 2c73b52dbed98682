#pragma once

#include <string_view>

namespace parvex::win32 {

// The model counts text positions in characters, an edit control in UTF-16 units.
int CharacterIndex(std::wstring_view text, int utf16Index);
int Utf16Index(std::wstring_view text, int characterIndex);

}  // namespace parvex::win32
