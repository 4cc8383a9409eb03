# Both skin folders hold the same skin files, each building with skin-check beside its own
# folder, holding every required name, with every text legible, and both print the same control
# tree. Arguments: SKIN_CHECK (the tool), RES (the resource tree), REQUIRED (the list of required
# names), RUNTIME_TEXTS (the longest texts the program sets).
set(skins res_black res_white)
set(min_skin_files 20)

foreach(skin IN LISTS skins)
  file(GLOB files RELATIVE ${RES}/${skin} ${RES}/${skin}/*.xml)
  list(SORT files)
  set(files_${skin} ${files})
endforeach()
if(NOT files_res_black STREQUAL files_res_white)
  message(FATAL_ERROR "the skin folders hold different files:\n  res_black: ${files_res_black}\n  res_white: ${files_res_white}")
endif()
list(LENGTH files_res_black count)
if(count LESS min_skin_files)
  message(FATAL_ERROR "a skin folder holds ${count} skin files, fewer than ${min_skin_files}")
endif()

foreach(skin IN LISTS skins)
  set(paths)
  foreach(f IN LISTS files_${skin})
    list(APPEND paths ${RES}/${skin}/${f})
  endforeach()
  execute_process(COMMAND ${SKIN_CHECK} --resources ${RES}/${skin} --require ${REQUIRED}
      --text-fit --runtime-texts ${RUNTIME_TEXTS} ${paths}
    RESULT_VARIABLE result OUTPUT_VARIABLE out_${skin} ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    string(REGEX MATCHALL "(missing|clipped|contrast|error) [^\n]*" faults "${out_${skin}}")
    list(JOIN faults "\n" faults)
    message(FATAL_ERROR "skin-check failed on ${skin} (${result}):\n${faults}\n${err}")
  endif()
  string(REPLACE "${RES}/${skin}/" "" out_${skin} "${out_${skin}}")
endforeach()
if(NOT out_res_black STREQUAL out_res_white)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/skins_res_black.tree "${out_res_black}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/skins_res_white.tree "${out_res_white}")
  message(FATAL_ERROR "the two skin folders build different control trees; see skins_res_*.tree in ${CMAKE_CURRENT_BINARY_DIR}")
endif()
