# Runs the game once with a script on a fresh copy of the resources and its own per-user folder,
# waits for the chain of instances to end, then checks what it left with the game checker.
# EXE, CHECK, RESOURCES, SCRIPT, OUT, ARGS, CAPTURES, CHECKS come from the test.
include(${CMAKE_CURRENT_LIST_DIR}/game_chain.cmake)
game_chain_prepare()
game_chain_run(${SCRIPT} 300)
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
