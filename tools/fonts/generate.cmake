# These are files of the build machine, also when cross-compiling.
set(on_host PATHS /usr/share /usr/local/share NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(KORVALA_FONT_FOLDER LiberationSerif-Regular.ttf PATH_SUFFIXES fonts/truetype/liberation ${on_host})
find_file(KORVALA_FONT_LICENCE copyright PATH_SUFFIXES doc/fonts-liberation ${on_host})
find_file(KORVALA_GPL_TEXT GPL-2 PATH_SUFFIXES common-licenses ${on_host})

korvala_generate(fonts INTO MODULE OUTPUTS polygon_fonts.cpp ARGS source ${KORVALA_FONT_FOLDER})
korvala_generate(fonts INTO PLUGINS OUTPUTS times_new1.glf arial1.glf courier1.glf font-licence.txt
    ARGS files ${KORVALA_FONT_FOLDER} ${KORVALA_FONT_LICENCE} ${KORVALA_GPL_TEXT})
