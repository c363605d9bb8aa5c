# Initial cache of the fuzzing build (cmake -C fuzz/FuzzBuild.cmake): clang,
# the fuzz targets, and every library instrumented for libFuzzer with the
# address and undefined-behaviour sanitizers, which stop at the first fault.
set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "")
set(LORVANE_FUZZ ON CACHE BOOL "")
set(LORVANE_BUILD_TESTS OFF CACHE BOOL "")
set(CMAKE_CXX_FLAGS
    "-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    CACHE STRING "")
