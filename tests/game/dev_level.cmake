# Runs the game headless with one battle of a mode's own level (-DMODE, its level type -DLEVEL and
# its flow -DFLOW), the computer on both sides, seeded: the battle goes through the mode's
# preparation and creation states, plays the mode's turn graph and reports its result.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GAME} --headless --dev-level ${MODE} --seed 5 --data-dir ${WORK}/data
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 280)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the ${MODE} level failed or hung (${code}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "dev level ${LEVEL} 1: (Success|Fail|Draw)" OR NOT out MATCHES "dev levels done: 1 finished")
  message(FATAL_ERROR "the ${MODE} battle did not play to its end:\n${out}")
endif()
foreach(state dev_prepare_level dev_create_level dev_play_level dev_destroy_level)
  if(NOT err MATCHES "'Dev Level Round': [^\n]* -> '${state}'")
    message(FATAL_ERROR "the ${MODE} round never reached '${state}':\n${err}")
  endif()
endforeach()
string(REPLACE "," ";" STATES "${STATES}")
foreach(state ${STATES})
  if(NOT err MATCHES "'${FLOW}': [^\n]* -> '${state}'")
    message(FATAL_ERROR "the ${MODE} battle never reached '${state}':\n${err}")
  endif()
endforeach()
