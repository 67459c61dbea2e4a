# Runs the game on a copy of the content whose progression settings lack "EndlessConfig".
file(REMOVE_RECURSE ${WORK})
file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
file(READ ${WORK}/content/settings/Economic/ProgressionSettings.json text)
string(JSON text REMOVE "${text}" EndlessConfig)
file(WRITE ${WORK}/content/settings/Economic/ProgressionSettings.json "${text}")
execute_process(COMMAND ${GAME} --headless --frames 5 --content-dir ${WORK}/content --data-dir ${WORK}/data
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(code EQUAL 0)
  message(FATAL_ERROR "start-up went on with broken progression settings")
endif()
if(NOT err MATCHES "Saved state: cannot create ProgressionPrefs")
  message(FATAL_ERROR "the failure does not name the component:\n${err}")
endif()
