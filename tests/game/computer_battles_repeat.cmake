# Runs one seeded computer battle twice, each in a fresh data folder: both runs must report the same
# result and write the same log (the computer's weapon draws, its aim points, every flow step), apart
# from the memory addresses some lines name.
file(REMOVE_RECURSE ${WORK})
foreach(run 1 2)
  execute_process(COMMAND ${GAME} --headless --computer-battles 1 --seed 7 --data-dir ${WORK}/run${run}
                  RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 280)
  if(NOT code EQUAL 0 OR NOT out MATCHES "computer battle 1: (Success|Fail|Draw)")
    message(FATAL_ERROR "run ${run}: the computer battle failed or hung (${code}):\n${out}\n${err}")
  endif()
  string(REGEX REPLACE "0x[0-9a-fA-F]+" "0x?" log "${err}")
  set(out${run} "${out}")
  set(log${run} "${log}")
endforeach()
if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "two runs with one seed reported differently:\n${out1}\n---\n${out2}")
endif()
if(NOT log1 STREQUAL log2)
  file(WRITE ${WORK}/run1.txt "${log1}")
  file(WRITE ${WORK}/run2.txt "${log2}")
  string(REGEX MATCHALL "AiPlanner: [^\n]*" draws1 "${log1}")
  string(REGEX MATCHALL "AiPlanner: [^\n]*" draws2 "${log2}")
  message(FATAL_ERROR "two runs with one seed wrote different logs: diff ${WORK}/run1.txt ${WORK}/run2.txt\n"
                      "weapon draws: ${draws1}\nagainst: ${draws2}")
endif()
