# Runs the game headless with two battles from the main screen, the computer on both sides of the
# common line-up (five tanks a side), seeded: each battle plays its turns until a side is gone and
# reports the teams' result; the second leaves nothing the first did not (objects, tweens, pooled
# copies) and no battle leaves a listener on its hubs.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GAME} --headless --computer-battles 2 --seed 7 --data-dir ${WORK}/data
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 280)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the computer battles failed or hung (${code}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "computer battle [0-9]+: (Success|Fail|Draw)" results "${out}")
list(LENGTH results count)
if(NOT count EQUAL 2 OR NOT out MATCHES "computer battles done: 2 finished")
  message(FATAL_ERROR "the battles did not play to their end:\n${out}")
endif()
if(NOT out MATCHES "objects ([0-9]+) -> ([0-9]+), tweens ([0-9]+) -> ([0-9]+), pooled copies ([0-9]+) -> ([0-9]+), hub listeners left ([0-9]+)")
  message(FATAL_ERROR "no report of what the battles left:\n${out}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2 OR NOT CMAKE_MATCH_3 EQUAL CMAKE_MATCH_4 OR NOT CMAKE_MATCH_5 EQUAL CMAKE_MATCH_6
   OR NOT CMAKE_MATCH_7 EQUAL 0)
  message(FATAL_ERROR "the battles left something behind:\n${out}")
endif()
set(states initialize_new_vehicles set_first_player terrain_interactable_objects_spawn intro player_action shoot)
# A battle no side won in the round limit ends as a draw without the final state.
if(out MATCHES "computer battle [0-9]+: (Success|Fail)")
  list(APPEND states final)
endif()
foreach(state IN LISTS states)
  if(NOT err MATCHES "'Common Level Flow': [^\n]* -> '${state}'")
    message(FATAL_ERROR "no battle reached '${state}':\n${err}")
  endif()
endforeach()
