# The program must end at once with EXIT and say MESSAGE on standard error.
execute_process(COMMAND ${EXE} ${ARGS} RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 30)
if(NOT result EQUAL EXIT)
  message(FATAL_ERROR "exit code ${result}, expected ${EXIT}; said: ${errors}")
endif()
string(FIND "${errors}" "${MESSAGE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "expected '${MESSAGE}' on standard error, got: ${errors}")
endif()
