/*
 * Writes the bytes as they come and flushes at once, since a caller may leave through std::_Exit.
 */
#include "start/command_line_output.h"

#include <cstdio>

namespace velistra {

void ShowCommandLineText(std::string_view text, bool is_error, std::string_view /*title*/) {
    std::FILE *stream = is_error ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace velistra
