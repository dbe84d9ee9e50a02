#pragma once
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off
// sequence at the end.
#include <string_view>

namespace platform {
bool IsValidUtf8(std::string_view Text);
}
