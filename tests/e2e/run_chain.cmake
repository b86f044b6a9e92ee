# Runs a chain of instances twice with the same script and compares what they captured.
# EXE, SCRIPT, OUT, ARGS, CAPTURES, REFERENCES come from the test. Each run has its own
# per-user folder (XDG_CACHE_HOME), so runs side by side never share an extraction folder.
# HOST is --headless unless the test asks for the SDL window (HOST=sdl).
include(${CMAKE_CURRENT_LIST_DIR}/game_chain.cmake)

if(HOST STREQUAL "sdl")
  set(HOST "")
else()
  set(HOST --headless)
endif()

function(run_once out)
  file(REMOVE_RECURSE ${out})
  file(MAKE_DIRECTORY ${out})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env XDG_CACHE_HOME=${out}/cache XDG_CONFIG_HOME=${out}/config
      ${EXE} ${HOST} --script ${SCRIPT} --capture-dir ${out} ${ARGS}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${EXE} ended with ${result}:\n${output}\n${errors}")
  endif()
  game_chain_wait(${out}/script.log 60)
  foreach(name ${CAPTURES})
    if(NOT EXISTS ${out}/${name}.png)
      message(FATAL_ERROR "no capture ${name}.png; log:\n${text}")
    endif()
  endforeach()
endfunction()

run_once(${OUT}/first)
run_once(${OUT}/second)
foreach(name ${CAPTURES})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    ${OUT}/first/${name}.png ${OUT}/second/${name}.png RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name}.png differs between two runs of the same script")
  endif()
endforeach()
# Consecutive captures must show that the input had an effect.
list(LENGTH CAPTURES count)
math(EXPR last "${count} - 1")
if(last GREATER 0)
  foreach(i RANGE 1 ${last})
    math(EXPR previous "${i} - 1")
    list(GET CAPTURES ${previous} a)
    list(GET CAPTURES ${i} b)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
      ${OUT}/first/${a}.png ${OUT}/first/${b}.png RESULT_VARIABLE differs)
    if(NOT differs)
      message(FATAL_ERROR "${b}.png shows nothing new after ${a}.png")
    endif()
  endforeach()
endif()
foreach(pair ${REFERENCES})
  string(REPLACE "=" ";" parts ${pair})
  list(GET parts 0 name)
  list(GET parts 1 reference)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    ${OUT}/first/${name}.png ${reference} RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name}.png differs from ${reference} (see ${OUT}/first)")
  endif()
endforeach()
