# Runs the programs of tools/ during the build. Each says what it makes in tools/NAME/generate.cmake:
#
#   korvala_generate(NAME INTO MODULE|PLUGINS|SAMPLES [OUTPUTS file...] [ARGS argument...] [DEPENDS file...])
#
# The program is called as "NAME FOLDER ARGS...", and again whenever it or one of DEPENDS has changed. FOLDER is
#   MODULE   a folder on the include path of the module's sources and resource scripts. OUTPUTS must list the files;
#            those ending in .cpp are compiled into the module.
#   PLUGINS  the folder of the module itself.
#   SAMPLES  the folder of the sample documents.

file(GLOB recipes CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/*/generate.cmake)

# A cross compiler's programs do not run here, so tools/ is built a second time with the machine's own compiler.
if(CMAKE_CROSSCOMPILING AND recipes)
    set(KORVALA_HOST_TOOLS ${CMAKE_BINARY_DIR}/host)
    list(TRANSFORM recipes REPLACE "^.*/([^/]+)/generate.cmake$" "${KORVALA_HOST_TOOLS}/\\1" OUTPUT_VARIABLE programs)
    include(ExternalProject)
    ExternalProject_Add(korvala_host_tools
        SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools
        BINARY_DIR ${KORVALA_HOST_TOOLS}
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${programs}
        INSTALL_COMMAND "")
endif()

add_custom_target(korvala_generated) # What INTO MODULE makes; its property FILES lists the files.

function(korvala_generate tool)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" INTO "OUTPUTS;ARGS;DEPENDS")
    if(arg_INTO STREQUAL "MODULE")
        set(folder ${KORVALA_GENERATED_DIR})
    elseif(arg_INTO MATCHES "^(PLUGINS|SAMPLES)$")
        set(folder ${KORVALA_${arg_INTO}_DIR})
    else()
        message(FATAL_ERROR "korvala_generate(${tool}): INTO must be MODULE, PLUGINS or SAMPLES")
    endif()
    if(CMAKE_CROSSCOMPILING)
        set(program ${KORVALA_HOST_TOOLS}/${tool})
    else()
        set(program ${tool})
    endif()

    string(TOLOWER generate_${tool}_${arg_INTO} target)
    set(stamp ${CMAKE_BINARY_DIR}/${target}.done)
    list(TRANSFORM arg_OUTPUTS PREPEND ${folder}/)
    add_custom_command(OUTPUT ${stamp} ${arg_OUTPUTS}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${program} ${folder} ${arg_ARGS}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${program} ${arg_DEPENDS}
        COMMENT "Running ${tool}"
        VERBATIM)
    add_custom_target(${target} DEPENDS ${stamp})
    add_dependencies(korvala_dist ${target})
    if(arg_INTO STREQUAL "MODULE")
        add_dependencies(korvala_generated ${target})
        set_property(TARGET korvala_generated APPEND PROPERTY FILES ${arg_OUTPUTS})
    endif()
endfunction()

foreach(recipe IN LISTS recipes)
    include(${recipe})
endforeach()
