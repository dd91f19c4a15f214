# Compiler launcher and warnings shared by every target.

# ccache shared by clones in different folders. The base folder makes paths
# under the clone relative to the compiler's working folder; the working
# folder itself is left out of the key (CCACHE_NOHASHDIR) because the debug
# information no longer names it (the prefix map below); precompiled headers
# need pch_defines and time_macros (ccache cannot see what a .gch defines or
# whether it used __TIME__), and the generated headers' times and the locale
# must not matter either. CMake includes each precompiled header with
# -include, which is what ccache needs to use one.
find_program(OZRA_CCACHE ccache)
if(OZRA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(_launcher ${CMAKE_COMMAND} -E env
    CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
    CCACHE_NOHASHDIR=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime,locale
    ${OZRA_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()

# The debug information names the source tree as "." instead of the clone's
# folder (the build folder becomes "./build"), so objects do not depend on
# where the clone is. gdb finds the sources when started from the clone's
# folder; from anywhere else: gdb -ex 'directory /path/to/clone' ...
add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)

set(OZRA_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-deprecated-declarations -Wno-deprecated-copy)
# Our own targets build with no warning: a warning fails the build. The
# libraries' headers come in as system includes (imported targets), so their
# warnings are not ours. -DOZRA_WERROR=OFF keeps warnings as warnings.
option(OZRA_WERROR "Treat warnings in our own targets as errors" ON)
if(OZRA_WERROR)
  list(APPEND OZRA_WARNINGS -Werror)
endif()

# Qt messages carry their source file and line in every build type (the log's
# fatal-message line shows them).
add_compile_definitions(QT_MESSAGELOGCONTEXT)

# OZRA_SANITIZE=address builds everything with AddressSanitizer (its own
# build folder: scripts/test-asan). Not used by CI.
set(OZRA_SANITIZE "" CACHE STRING "Sanitizer for every target (address), or empty")
if(OZRA_SANITIZE)
  add_compile_options(-fsanitize=${OZRA_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${OZRA_SANITIZE})
endif()

# The linked programs carry their debug information compressed: the test and
# bench programs each hold a copy of every library's, and uncompressed they
# fill gigabytes per build folder. gdb and perf read the compressed sections;
# the objects (and so the compiler cache) are unchanged.
add_link_options(-Wl,--compress-debug-sections=zlib)
