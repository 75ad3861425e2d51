# Compiler flags, and the tools that speed a build up where they are installed.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
# Every program sits beside the sample disc, which is where it looks for it.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# Game arithmetic is plain single precision: fused operations would change its results.
add_compile_options(-Wall -Wextra -Werror -ffp-contract=off -pthread)
# Fixed strings cut their text by design, and designated initialisers leave fields at their defaults.
add_compile_options(-Wno-format-truncation -Wno-missing-field-initializers)
add_link_options(-pthread)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# add_header_set(NAME HEADER...): precompiles headers for the targets that reuse NAME.
function(add_header_set name)
    file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

set(standard_headers
    <algorithm> <array> <bit> <cmath> <cstdint> <cstdio> <cstring> <functional> <map> <memory> <optional> <span>
    <string> <string_view> <unordered_map> <utility> <vector>)
add_header_set(standard_pch ${standard_headers})
