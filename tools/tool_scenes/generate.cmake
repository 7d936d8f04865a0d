korvala_generate(tool_scenes INTO PLUGINS)
