find_package(Freetype REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
target_link_libraries(fonts PRIVATE Freetype::Freetype OpenGL::GLU)
