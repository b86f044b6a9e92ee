# What the single-run game tests share: a fresh copy of the resources and per-user folders of
# their own under OUT, one run of EXE headless with a script, and the wait for the chain of
# instances (the game relaunches itself) to end, every instance with exit 0.
# OUT, RESOURCES, EXE and ARGS come from the test.

# Makes OUT afresh with a copy of RESOURCES; `data` names the copied resources folder.
macro(game_chain_prepare)
  file(REMOVE_RECURSE ${OUT})
  file(MAKE_DIRECTORY ${OUT}/data ${OUT}/cache)
  file(COPY ${RESOURCES} DESTINATION ${OUT}/data)
  set(data ${OUT}/data/resources)
endmacro()

# Runs the game with `script`, captures and script log in OUT/captures, and waits up to
# `seconds` for the last instance; `text` is then the script log.
function(game_chain_run script seconds)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env XDG_CACHE_HOME=${OUT}/cache XDG_CONFIG_HOME=${OUT}/config
      SDL_AUDIODRIVER=dummy
      ${EXE} --headless --data-dir ${data} --script ${script} --capture-dir ${OUT}/captures
      ${ARGS}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    TIMEOUT ${seconds})
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${EXE} ended with ${result}:\n${output}\n${errors}")
  endif()
  game_chain_wait(${OUT}/captures/script.log ${seconds})
  set(text "${text}" PARENT_SCOPE)
endfunction()

# Waits up to `seconds` for the chain whose script log is `log` to end (the game relaunches
# itself, so later instances run on after the first has exited), then fails unless every
# instance exited with 0; `text` is then the script log.
function(game_chain_wait log seconds)
  math(EXPR steps "${seconds} * 10")
  foreach(i RANGE ${steps})
    if(EXISTS ${log})
      file(STRINGS ${log} ends REGEX "^instance [0-9]+ (end|stalled)")
      if(ends)
        break()
      endif()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
  endforeach()
  set(text "")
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
  set(text "${text}" PARENT_SCOPE)
endfunction()
