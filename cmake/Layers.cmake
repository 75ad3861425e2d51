# Each layer is an object library of all the sources in its folder, so units that register themselves at start-up
# survive the link and nobody edits a file list.

# add_layer(NAME FOLDER [ON LAYER] [PUBLIC LIBRARY...] [PRIVATE LIBRARY...])
function(add_layer name folder)
    cmake_parse_arguments(layer "" ON "PUBLIC;PRIVATE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} OBJECT ${sources} ${PROJECT_BINARY_DIR}/standard_pch.cpp)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${layer_ON} ${layer_PUBLIC} PRIVATE ${layer_PRIVATE})
    target_precompile_headers(${name} REUSE_FROM standard_pch)
    set(${name}_stack ${name} ${${layer_ON}_stack} PARENT_SCOPE)
endfunction()

# add_program(NAME SOURCE... LAYERS LAYER...): links the given layers and all those beneath them.
function(add_program name)
    cmake_parse_arguments(program "" "" LAYERS ${ARGN})
    list(GET program_UNPARSED_ARGUMENTS 0 first)
    get_filename_component(first ${first} ABSOLUTE)
    if(NOT EXISTS ${first})
        return()
    endif()
    add_executable(${name} ${program_UNPARSED_ARGUMENTS})
    foreach(layer IN LISTS program_LAYERS)
        target_link_libraries(${name} PRIVATE ${${layer}_stack})
    endforeach()
endfunction()
