# Writes the build information resource (a JSON object of texts) read by framework::BuildInfo:
#   cmake -DSOURCE_DIR=<repo> -DOUTPUT=<file> -DVERSION=<x.y.z> -P QmBuildInfo.cmake
# Run at every build; the file is only rewritten when a value changed.

function(qm_git out)
  execute_process(COMMAND git -C "${SOURCE_DIR}" ${ARGN} OUTPUT_VARIABLE value ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR value STREQUAL "")
    set(value "unknown")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

qm_git(commit rev-parse HEAD)
qm_git(branch rev-parse --abbrev-ref HEAD)
qm_git(count rev-list --count HEAD)
# The commit's date, so the same sources give the same file.
qm_git(date log -1 --format=%cI)
execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                OUTPUT_VARIABLE dirty ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT dirty STREQUAL "")
  set(commit "${commit}-modified")
endif()

set(text "{\n  \"Version\": \"${VERSION}\",\n  \"BuildNumber\": \"${count}\",\n  \"GitBranch\": \"${branch}\",\n  \"GitCommitHash\": \"${commit}\",\n  \"CommitDate\": \"${date}\"\n}\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE "${OUTPUT}" "${text}")
endif()
