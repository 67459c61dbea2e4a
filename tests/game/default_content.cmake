# Runs the game headless twice on one fresh data folder: the first start grants "DefaultContent"
# (the default tank's unlock), the second grants nothing.
file(REMOVE_RECURSE ${WORK})
foreach(run first second)
  execute_process(COMMAND ${GAME} --headless --frames 30 --data-dir ${WORK}/data
                  RESULT_VARIABLE code ERROR_VARIABLE ${run} OUTPUT_QUIET TIMEOUT 60)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${run} run failed (${code}):\n${${run}}")
  endif()
endforeach()
if(NOT first MATCHES "Default content granted: tank_vask")
  message(FATAL_ERROR "the first run did not grant the default tank:\n${first}")
endif()
if(second MATCHES "Default content granted")
  message(FATAL_ERROR "the second run granted default content again:\n${second}")
endif()
if(NOT second MATCHES "Reward from pool 'DefaultContent' is empty.")
  message(FATAL_ERROR "the second run did not draw the default content:\n${second}")
endif()
