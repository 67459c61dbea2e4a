# Runs the game headless on a copy of the content with one file broken (BREAK), and checks that the
# start ends with a non-zero exit and one start-up failure naming what broke (EXPECT, a regex).
#   BREAK=ui_template_table: the UI manager's template table holds one key twice.
#   BREAK=settings_text: a settings text is not JSON.
#   BREAK=garage_catalogue: the tank catalogue's default tank has no config.
file(REMOVE_RECURSE ${WORK})
file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
if(BREAK STREQUAL "ui_template_table")
  set(file ${WORK}/content/templates/services/ui_manager.json)
  file(READ ${file} text)
  string(REPLACE "\"key\": \"Message_Popup\"" "\"key\": \"Main_Screen\"" broken "${text}")
elseif(BREAK STREQUAL "settings_text")
  set(file ${WORK}/content/settings/Balance/WeaponConfigs.json)
  set(broken "{\"weapons\": [")
elseif(BREAK STREQUAL "garage_catalogue")
  set(file ${WORK}/content/garage/tanks_storage.json)
  file(READ ${file} text)
  string(REPLACE "\"defaultSelectedTankId\": \"vask\"" "\"defaultSelectedTankId\": \"nowhere\"" broken "${text}")
else()
  message(FATAL_ERROR "unknown BREAK=${BREAK}")
endif()
if(broken STREQUAL text)
  message(FATAL_ERROR "the fixture did not break ${file}")
endif()
file(WRITE ${file} "${broken}")

execute_process(COMMAND ${GAME} --headless --frames 600 --content-dir ${WORK}/content --data-dir ${WORK}/data
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 60)
if(code EQUAL 0)
  message(FATAL_ERROR "start-up went on with a broken ${BREAK} (exit 0):\n${err}")
endif()
string(REGEX MATCHALL "start-up failed" failures "${err}")
list(LENGTH failures count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one start-up failure message, got ${count}:\n${err}")
endif()
if(NOT err MATCHES "quillmoor: start-up failed: [^\n]*${EXPECT}")
  message(FATAL_ERROR "the failure does not name ${EXPECT}:\n${err}")
endif()
