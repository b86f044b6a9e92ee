# Runs the game once with a script on a fresh copy of the resources, waits for the chain of
# instances to end, and compares each capture byte for byte with the stored picture of the same
# name in EXPECTED. With RENEW=1 the captures replace the stored pictures instead and the ones
# that changed are listed.
# EXE, RESOURCES, SCRIPT, OUT, ARGS, CAPTURES, EXPECTED, SCALE (1 or 2) and RENEW come from the
# caller. The script is written for a 240 x 320 screen; with SCALE 2 its taps are doubled.
# ARGS and CAPTURES may come joined with "|".
string(REPLACE "|" ";" ARGS "${ARGS}")
string(REPLACE "|" ";" CAPTURES "${CAPTURES}")
include(${CMAKE_CURRENT_LIST_DIR}/game_chain.cmake)
game_chain_prepare()

set(script ${SCRIPT})
if(SCALE EQUAL 2)
  file(STRINGS ${SCRIPT} lines)
  set(scaled "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(tap|down|up|move) ([0-9]+) ([0-9]+)(.*)$")
      math(EXPR x "${CMAKE_MATCH_2} * 2")
      math(EXPR y "${CMAKE_MATCH_3} * 2")
      set(line "${CMAKE_MATCH_1} ${x} ${y}${CMAKE_MATCH_4}")
    endif()
    string(APPEND scaled "${line}\n")
  endforeach()
  set(script ${OUT}/scaled.script)
  file(WRITE ${script} "${scaled}")
endif()

game_chain_run(${script} 600)

set(differing "")
foreach(name ${CAPTURES})
  set(shot ${OUT}/captures/${name}.png)
  set(stored ${EXPECTED}/${name}.png)
  if(NOT EXISTS ${shot})
    message(FATAL_ERROR "no capture ${name}.png; log:\n${text}")
  endif()
  if(EXISTS ${stored})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${shot} ${stored}
      RESULT_VARIABLE differs)
  else()
    set(differs 1)
  endif()
  if(RENEW)
    if(NOT EXISTS ${stored})
      message("new: ${stored}")
    elseif(differs)
      message("changed: ${stored}")
    endif()
    file(MAKE_DIRECTORY ${EXPECTED})
    file(COPY_FILE ${shot} ${stored})
  elseif(differs)
    list(APPEND differing ${name})
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "captures differing from ${EXPECTED}: ${differing} (see ${OUT}/captures; "
    "'cmake --build <build> --target qn_renew_references' renews them on purpose)")
endif()
