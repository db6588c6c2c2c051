#include "start/out_of_memory.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "start/command_line_output.h"
#include "toolkit/program_identity.h"

namespace velistra {

namespace {

const char *g_argument0 = nullptr;
std::terminate_handler g_previous = nullptr;

// The file name of argv[0] without folder or last extension (the title in
// lower case when there is none), as the other messages name the program, and
// on one line; written into `name` without taking any memory.
void ProgramName(char *name, std::size_t size) {
    const char *start = g_argument0 ? g_argument0 : "";
    for (const char *c = start; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\') {
            start = c + 1;
        }
    }
    const char *dot = std::strrchr(start, '.');
    std::size_t length = dot ? static_cast<std::size_t>(dot - start) : std::strlen(start);
    const bool titled = length == 0;
    if (titled) {
        start = VELISTRA_TITLE_TEXT;
        length = std::strlen(start);
    }
    std::snprintf(name, size, "%.*s", static_cast<int>(length), start);
    for (char *c = name; *c != '\0'; ++c) {
        if (titled) {
            *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        } else if (static_cast<unsigned char>(*c) < 0x20) {
            *c = '?';
        }
    }
}

[[noreturn]] void EndOnFailure() {
    bool out_of_memory = false;
    if (const std::exception_ptr failure = std::current_exception()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc &) {
            out_of_memory = true;
        } catch (...) {
        }
    }
    if (!out_of_memory) {
        (g_previous ? g_previous : std::abort)();
        std::abort();
    }
    char name[64];
    ProgramName(name, sizeof name);
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s: memoria insufficiente, il programma non può continuare.\n", name);
    try {
        ShowCommandLineText(line, true, VELISTRA_TITLE_TEXT);
    } catch (...) {
        // Not even the message could be shown; the exit stays ordinary.
    }
    std::_Exit(kStatusNoMemory);
}

}  // namespace

void EndCleanlyWhenMemoryRunsOut(const char *argument0) {
    g_argument0 = argument0;
    g_previous = std::set_terminate(EndOnFailure);
}

}  // namespace velistra
