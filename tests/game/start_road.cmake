# Runs the game headless and checks that the game flow walks its start-up road state by state, each
# step logged, from the launcher into the first tutorial battle of a fresh data folder.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GAME} --headless --frames 120 --data-dir ${WORK}/data
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 60)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the game failed (${code}):\n${err}")
endif()
# A first run goes from the launch straight into the first tutorial battle.
set(road app_launch block_banner dev_content_create dev_content_init post_launch start_level_interstitial_state
    prepare_level_state_tutorial level_creation_tutorial unblock_banner_tutorial gameplay_tutorial)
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
