# Runs the program headless with the simulated mouse (DEVICE, the MOUSECFG_DEVICE value, "sim"
# unless given) and the UI script SCRIPT in WORKDIR, which
# holds a fresh copy of the program PROGRAM and the built resource tree RES, then checks the
# simulated mouse's log: every line of EXPECTED is a regular expression, and each must match a
# report of the log after the one the line before it matched. The log is left in WORKDIR/sim.log
# for a look at a failure.
if(NOT DEVICE)
  set(DEVICE sim)
endif()
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR}/runtime ${WORKDIR}/config)
file(COPY ${PROGRAM} DESTINATION ${WORKDIR})
file(COPY ${RES} DESTINATION ${WORKDIR})
get_filename_component(program_name ${PROGRAM} NAME)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env MOUSECFG_UI=headless MOUSECFG_DEVICE=${DEVICE} MOUSECFG_SIM_LOG=${WORKDIR}/sim.log
          MOUSECFG_UI_SCRIPT=${SCRIPT} XDG_RUNTIME_DIR=${WORKDIR}/runtime XDG_CONFIG_HOME=${WORKDIR}/config
          ${WORKDIR}/${program_name}
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 60)
if(NOT exit_code STREQUAL "0")
  message(FATAL_ERROR "the program exited with ${exit_code}:\n${output}${errors}")
endif()
if(NOT EXISTS ${WORKDIR}/sim.log)
  message(FATAL_ERROR "the simulated mouse logged nothing")
endif()
file(STRINGS ${WORKDIR}/sim.log reports)
file(STRINGS ${EXPECTED} patterns)
set(reports_left ${reports})
foreach(pattern IN LISTS patterns)
  set(found FALSE)
  while(reports_left AND NOT found)
    list(POP_FRONT reports_left report)
    if(report MATCHES "${pattern}")
      set(found TRUE)
    endif()
  endwhile()
  if(NOT found)
    list(JOIN reports "\n" log)
    message(FATAL_ERROR "no report matches \"${pattern}\" after the ones before it; the log:\n${log}")
  endif()
endforeach()
