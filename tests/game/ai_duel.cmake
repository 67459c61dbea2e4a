# Runs the computer-against-computer duel headless on the game's line-up (the garage's tanks and
# weapons, five a side) and checks that it ends by itself: every shot completes, so the turns go
# round until a side is dead or the turn limit makes a draw.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GAME} --headless --scene ai_duel --data-dir ${WORK}/data
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 240)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the AI duel failed or hung (${code}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "AI duel over: winner (left|right|draw), turns [0-9]+")
  message(FATAL_ERROR "the AI duel did not end by itself:\n${out}")
endif()
