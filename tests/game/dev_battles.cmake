# Runs the game headless with two developer battles from the main screen and checks that each ran
# through the start-level chain and its win chain back to the main screen, and that the second
# battle got another terrain and another colour scheme than the first, both with the common line-up
# and each taking a battle charge.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GAME} --headless --frames 3000 --data-dir ${WORK}/data --dev-battles 2
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 120)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the game failed (${code}):\n${out}\n${err}")
endif()
string(REGEX MATCH "battle 1: terrain ([a-z_]+), colour scheme ([a-z_]+)" first "${out}")
set(terrain1 "${CMAKE_MATCH_1}")
set(scheme1 "${CMAKE_MATCH_2}")
string(REGEX MATCH "battle 2: terrain ([a-z_]+), colour scheme ([a-z_]+)" second "${out}")
set(terrain2 "${CMAKE_MATCH_1}")
set(scheme2 "${CMAKE_MATCH_2}")
if(NOT first OR NOT second OR NOT out MATCHES "battles done")
  message(FATAL_ERROR "the two battles did not run:\n${out}\n${err}")
endif()
# Each battle's line-up comes from the common matchmaking: five tanks a side.
string(REGEX MATCHALL "line-up Left: 5 in 1 wave\\(s\\), Right: 5 in 1 wave\\(s\\)" line_ups "${out}")
list(LENGTH line_ups line_up_count)
if(NOT line_up_count EQUAL 2)
  message(FATAL_ERROR "the battles were not given the common line-up:\n${out}")
endif()
# The first battle is counted, so the second may take the terrain the storage names for a
# player's second battle; else it never repeats the first's terrain.
file(READ ${CONTENT}/terrain/terrains_storage.json storage)
string(JSON predefined ERROR_VARIABLE none GET "${storage}" configs 0 predefinedTerrains 1)
if(scheme1 STREQUAL scheme2 OR (terrain1 STREQUAL terrain2 AND NOT terrain2 STREQUAL predefined))
  message(FATAL_ERROR "the second battle repeats the first's look:\n${out}")
endif()
# A fresh player's first wins skip the result screen (the introduction tutorial asks so).
set(chain main_screen start_level_interstitial_state prepare_level_state_common common_show_prematch_screen
    clear_main_menu_pool_common level_creation_common common_hide_prematch_screen gameplay_common update_result_screen_skip_state close_exit_popup
    pre_win_result_CommonPreWinResultState block_banner won_level_destruction_fade_in won_level_destroy
    won_level_clear_gameplay_pool won_level_destruction_fade_out post_win_result_CommonPostResultState
    result_tournament_state post_tournament_interstitial common_level_exit pre_main_screen_state main_screen)
set(log "${err}")
foreach(round 1 2)
  set(previous "")
  foreach(state IN LISTS chain)
    if(NOT previous STREQUAL "")
      string(REGEX MATCH "'Game Flow': '${previous}' \\(id: [0-9]+\\) -> '${state}'[^\n]*\n(.*)" found "${err}")
      if(NOT found)
        message(FATAL_ERROR "battle ${round}: no step '${previous}' -> '${state}':\n${err}")
      endif()
      set(err "${CMAKE_MATCH_1}")
    endif()
    set(previous ${state})
  endforeach()
endforeach()
string(REGEX MATCHALL "Battle charge taken" charges "${log}")
list(LENGTH charges count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected one charge per battle, got ${count}")
endif()
# The charges come off the charges service, and each won battle's rewards give its charge back: a
# fresh player's five are four after each take.
if(NOT log MATCHES "Battle charge taken \\(1 this run, 4 left\\)[^\n]*\n.*Charges 1.*Battle charge taken \\(2 this run, 4 left\\)")
  message(FATAL_ERROR "the battles did not spend the charges service's charges:\n${log}")
endif()
