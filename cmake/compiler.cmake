# Language, warnings and hardening, for everything that is compiled here.
include_guard(GLOBAL)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release)
endif()
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -g1") # Line tables turn a crash address into a place in the source.

add_compile_options(
    "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wshadow;-Wno-missing-field-initializers;-Werror;-fstack-protector-strong>")
add_compile_definitions(_GLIBCXX_ASSERTIONS)

if(WIN32)
    add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN __USE_MINGW_ANSI_STDIO=1)
    # -static takes in the C++ runtime, so that only the system's own DLLs are imported.
    add_link_options(-static -fstack-protector-strong LINKER:--dynamicbase,--nxcompat)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        add_link_options(LINKER:--high-entropy-va)
    else()
        # Floats round as on x64. Windows aligns the stack to four bytes only, which is too little for SSE.
        add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-msse2;-mfpmath=sse;-mstackrealign>")
    endif()
endif()

# With paths made relative, checkouts in different folders share the cache.
find_program(CCACHE ccache)
if(CCACHE)
    cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH checkout)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${checkout} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()
