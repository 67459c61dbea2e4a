# Runs the game headless and checks that the game flow walks its start-up road state by state, each
# step logged, from the launcher to the main screen.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GAME} --headless --frames 120 --data-dir ${WORK}/data
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 60)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the game failed (${code}):\n${err}")
endif()
# A first run passes through the tutorial's sequence (its battles are not built yet) to the main screen.
set(road app_launch block_banner dev_content_create dev_content_init post_launch tutorial_level_start
    tutorial_level_exit pre_main_screen_state main_screen)
set(previous "")
set(rest "${err}")
foreach(state IN LISTS road)
  if(previous STREQUAL "")
    set(line "'Game Flow': 'null' \\(id: no id\\) -> '${state}'")
  else()
    set(line "'Game Flow': '${previous}' \\(id: [0-9]+\\) -> '${state}'")
  endif()
  string(REGEX MATCH "${line}[^\n]*\n(.*)" found "${rest}")
  if(NOT found)
    message(FATAL_ERROR "no step '${previous}' -> '${state}' after the earlier steps:\n${err}")
  endif()
  set(rest "${CMAKE_MATCH_1}")
  set(previous ${state})
endforeach()
