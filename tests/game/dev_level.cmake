# Runs the game headless with one battle of a mode's own level (-DMODE, its level type -DLEVEL and
# its flow -DFLOW), the computer on both sides, seeded: the battle goes through the mode's
# preparation and creation states, plays the mode's turn graph and reports its result.
file(REMOVE_RECURSE ${WORK})
# -DSTAGE: the campaign stage played; -DEXPECT: lines the run must log (regular expressions, "&&"
# between them).
# -DSEED: the random seed (5 unless given).
if(NOT DEFINED SEED)
  set(SEED 5)
endif()
set(stage_args)
if(DEFINED STAGE)
  set(stage_args --dev-stage ${STAGE})
endif()
execute_process(COMMAND ${GAME} --headless --dev-level ${MODE} ${stage_args} --seed ${SEED} --data-dir ${WORK}/data
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 280)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the ${MODE} level failed or hung (${code}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "dev level ${LEVEL} 1: (Success|Fail|Draw)" OR NOT out MATCHES "dev levels done: 1 finished")
  message(FATAL_ERROR "the ${MODE} battle did not play to its end:\n${out}")
endif()
# Fails the run unless the log matches `pattern`, saying what never happened.
function(require_logged pattern what)
  if(NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "the ${MODE} ${what}:\n${err}")
  endif()
endfunction()
foreach(state dev_prepare_level dev_create_level dev_play_level dev_destroy_level)
  require_logged("'Dev Level Round': [^\n]* -> '${state}'" "round never reached '${state}'")
endforeach()
string(REPLACE "," ";" STATES "${STATES}")
foreach(state ${STATES})
  require_logged("'${FLOW}': [^\n]* -> '${state}'" "battle never reached '${state}'")
endforeach()
if(DEFINED EXPECT)
  string(REPLACE "&&" ";" EXPECT "${EXPECT}")
  foreach(line ${EXPECT})
    require_logged("${line}" "battle never logged '${line}'")
  endforeach()
endif()
