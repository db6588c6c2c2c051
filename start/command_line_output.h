// Shows the command line's answer (help, version or a refusal) to the user,
// the way a program of this platform does; one file per platform.
#pragma once

#include <string_view>

namespace velistra {

// `text` is UTF-8 and ends in a line break; `title` names the program.
void ShowCommandLineText(std::string_view text, bool is_error, std::string_view title);

}  // namespace velistra
