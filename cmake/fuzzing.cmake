# libFuzzer builds (VELISTRA_FUZZ, Clang only). The code that a fuzz target
# drives is compiled with the fuzzer's coverage instrumentation, so that
# libFuzzer is guided by that code's branches and comparisons; only the
# harness itself links the fuzzer's main. The sanitizers come from the build's
# flags (the sanitize preset), so every object agrees on them.

# Whether this build makes fuzz targets at all.
if(VELISTRA_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(VELISTRA_FUZZING ON)
else()
    set(VELISTRA_FUZZING OFF)
endif()

# Fuzzed code is optimised a little even in a Debug build: at -O0 the fuzz
# target runs about four times slower, and the fuzzer's findings are worth
# its runs. Debug information stays.
set(VELISTRA_FUZZ_OPTIMIZE -O1)

# Instruments the objects of a library that a fuzz target drives.
function(velistra_fuzz_instrument target)
    if(VELISTRA_FUZZING)
        target_compile_options(${target} PRIVATE
            -fsanitize=fuzzer-no-link ${VELISTRA_FUZZ_OPTIMIZE})
    endif()
endfunction()

# A fuzz target: the harness with libFuzzer's main, over instrumented libraries.
function(velistra_add_fuzzer target)
    add_executable(${target} ${ARGN})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer ${VELISTRA_FUZZ_OPTIMIZE})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endfunction()
