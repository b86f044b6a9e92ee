# A second instance started while one runs: the first holds the cover page; the second, with a
# capture folder of its own, must end at once with 0 and leave the first one's extraction
# folder and what is in it alone. EXE, SCRIPT, RESOURCES and OUT come from the test; with
# SECOND set this script is the second half, run beside the first instance.
if(SECOND)
  # Waits for the first instance's own extraction folder and puts a copy "in use" into it.
  foreach(i RANGE 100)
    file(GLOB folders LIST_DIRECTORIES true ${OUT}/cache/Tesmar.tmp/*)
    if(folders)
      break()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
  endforeach()
  if(NOT folders)
    file(WRITE ${OUT}/second.txt "the first instance made no extraction folder")
    return()
  endif()
  file(WRITE ${folders}/in_use.bmp "extracted")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env XDG_CACHE_HOME=${OUT}/cache SDL_AUDIODRIVER=dummy
      ${EXE} --headless --screen 240x320 --data-dir ${OUT}/data/resources
      --capture-dir ${OUT}/second
    RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 20)
  if(NOT result EQUAL 0)
    file(WRITE ${OUT}/second.txt "the second instance ended with ${result}: ${errors}")
  elseif(NOT EXISTS ${folders}/in_use.bmp)
    file(WRITE ${OUT}/second.txt "the second instance emptied the first one's folder")
  else()
    file(WRITE ${OUT}/second.txt "ok")
  endif()
  return()
endif()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/data ${OUT}/cache)
file(COPY ${RESOURCES} DESTINATION ${OUT}/data)
# Both commands start together; the second half waits for the first instance by itself.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_CACHE_HOME=${OUT}/cache SDL_AUDIODRIVER=dummy
    ${EXE} --headless --screen 240x320 --data-dir ${OUT}/data/resources --script ${SCRIPT}
    --capture-dir ${OUT}/first
  COMMAND ${CMAKE_COMMAND} -DSECOND=1 -DEXE=${EXE} -DOUT=${OUT} -P ${CMAKE_CURRENT_LIST_FILE}
  RESULTS_VARIABLE results ERROR_VARIABLE errors TIMEOUT 60)
file(READ ${OUT}/second.txt second)
if(NOT second STREQUAL "ok")
  message(FATAL_ERROR "${second}\n${errors}")
endif()
if(NOT results STREQUAL "0;0")
  message(FATAL_ERROR "exit codes ${results}: ${errors}")
endif()
file(GLOB left ${OUT}/cache/Tesmar.tmp/*)
if(left)
  message(FATAL_ERROR "the first instance left its extraction folder behind: ${left}")
endif()
