# Every translated language file (any file under res/Language but those marked as holding the
# English texts) over the dark skin: skin-check --text-fit --language finds no clipped or faint
# text. Both skins share the layout, so one is enough. Arguments: SKIN_CHECK, RES, RUNTIME_TEXTS.
set(english_marker "English texts: this language has no translation yet")
file(GLOB languages ${RES}/Language/lan_*.ini)
file(GLOB skins ${RES}/res_black/*.xml)
set(failed)
foreach(language IN LISTS languages)
  # The marker line starts with "; " (a list separator to CMake, so the text is searched for).
  file(READ ${language} head LIMIT 80)
  string(FIND "${head}" "${english_marker}" at)
  if(at EQUAL 2)
    continue()
  endif()
  execute_process(COMMAND ${SKIN_CHECK} --resources ${RES}/res_black --text-fit
      --runtime-texts ${RUNTIME_TEXTS} --language ${language} ${skins}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    string(REGEX MATCHALL "(clipped|contrast|error) [^\n]*" faults "${out}")
    list(JOIN faults "\n  " faults)
    get_filename_component(name ${language} NAME)
    list(APPEND failed "${name} (${result}):\n  ${faults}\n${err}")
  endif()
endforeach()
if(failed)
  list(JOIN failed "\n" failed)
  message(FATAL_ERROR "texts that do not read in a language:\n${failed}")
endif()
