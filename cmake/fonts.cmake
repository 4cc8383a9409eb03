# The fonts the font list (res/Language/ExFont.json) names: the files fontconfig gives for
# "DejaVu Sans" regular and bold, copied into the build tree's res/Font/ with the font package's
# copyright text. No font file is kept in the repository.
find_program(FC_MATCH fc-match REQUIRED)
set(font_dir ${CMAKE_BINARY_DIR}/res/Font)
set(font_copies)
foreach(font IN ITEMS "DejaVuSans:regular" "DejaVuSans-Bold:bold")
  string(REPLACE ":" ";" font ${font})
  list(GET font 0 file_name)
  list(GET font 1 weight)
  execute_process(COMMAND ${FC_MATCH} -f "%{file}" "DejaVu Sans:${weight}"
    OUTPUT_VARIABLE source RESULT_VARIABLE result)
  get_filename_component(source_name "${source}" NAME)
  if(NOT result EQUAL 0 OR NOT source_name STREQUAL "${file_name}.ttf")
    message(FATAL_ERROR "fontconfig gives no DejaVu Sans ${weight} file (\"${source}\"); scripts/setup installs fonts-dejavu-core")
  endif()
  add_custom_command(OUTPUT ${font_dir}/${file_name}.ttf
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${font_dir}/${file_name}.ttf
    DEPENDS ${source} VERBATIM)
  list(APPEND font_copies ${font_dir}/${file_name}.ttf)
endforeach()
set(font_copyright /usr/share/doc/fonts-dejavu-core/copyright)
if(EXISTS ${font_copyright})
  add_custom_command(OUTPUT ${font_dir}/DejaVu-copyright
    COMMAND ${CMAKE_COMMAND} -E copy ${font_copyright} ${font_dir}/DejaVu-copyright
    DEPENDS ${font_copyright} VERBATIM)
  list(APPEND font_copies ${font_dir}/DejaVu-copyright)
else()
  message(WARNING "${font_copyright} is missing: the copied fonts go without their copyright text")
endif()
add_custom_target(mousecfg_fonts DEPENDS ${font_copies})
add_dependencies(mousecfg_resources mousecfg_fonts)
