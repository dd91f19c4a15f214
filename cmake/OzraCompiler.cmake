# Compiler launcher and warnings shared by every target.
find_program(OZRA_CCACHE ccache)
if(OZRA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # The base folder makes cached objects of one clone usable by another
  # clone in a different folder.
  set(_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${OZRA_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()

set(OZRA_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-deprecated-declarations -Wno-deprecated-copy)

# Qt messages carry their source file and line in every build type (the log's
# fatal-message line shows them).
add_compile_definitions(QT_MESSAGELOGCONTEXT)
