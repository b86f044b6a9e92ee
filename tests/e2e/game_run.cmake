# Runs the game once with a script on a fresh copy of the resources and its own per-user folder,
# waits for the chain of instances to end, then checks what it left with the game checker.
# EXE, CHECK, RESOURCES, SCRIPT, OUT, ARGS, CAPTURES, CHECKS come from the test.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/data ${OUT}/cache)
file(COPY ${RESOURCES} DESTINATION ${OUT}/data)
set(data ${OUT}/data/resources)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_CACHE_HOME=${OUT}/cache SDL_AUDIODRIVER=dummy
    ${EXE} --headless --data-dir ${data} --script ${SCRIPT} --capture-dir ${OUT}/captures ${ARGS}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 300)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} ended with ${result}:\n${output}\n${errors}")
endif()
set(log ${OUT}/captures/script.log)
foreach(i RANGE 3000)
  if(EXISTS ${log})
    file(STRINGS ${log} ends REGEX "^instance [0-9]+ (end|stalled)")
    if(ends)
      break()
    endif()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
endforeach()
if(EXISTS ${log})
  file(READ ${log} text)
endif()
if(NOT ends OR ends MATCHES "stalled")
  message(FATAL_ERROR "the chain of instances did not end; log:\n${text}")
endif()
file(STRINGS ${log} exits REGEX "^instance [0-9]+ exit ")
foreach(line ${exits})
  if(NOT line MATCHES " exit 0$")
    message(FATAL_ERROR "an instance failed: ${line}; log:\n${text}")
  endif()
endforeach()
foreach(page ${PAGES})
  if(NOT text MATCHES "start: ${page}")
    message(FATAL_ERROR "no instance showed ${page}; log:\n${text}")
  endif()
endforeach()
execute_process(
  COMMAND ${CHECK} ${OUT}/captures ${data} ${OUT}/cache ${CHECKS}
  RESULT_VARIABLE checked
  OUTPUT_VARIABLE report
  ERROR_VARIABLE problems)
message("${report}")
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the game left what it should not:\n${problems}\nlog:\n${text}")
endif()
