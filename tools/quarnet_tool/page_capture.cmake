# Captures one page as the game itself shows it: the real executable runs headless on a copy of
# the resources, opens the page (its page text, then taps given in 240 x 320 screen pixels and
# scaled to the screen), captures the screen and quits.
# EXE, RESOURCES, SIZE (WxH), PAGE (page text, may be empty), TAPS ("x,y;x,y"), WAIT (frames),
# SCORES (optional contents of the score file), OUT (the PNG) and WORK come from the caller.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data ${WORK}/cache)
file(COPY ${RESOURCES} DESTINATION ${WORK}/data)
if(SCORES)
  string(REPLACE "|" "\n" scores "${SCORES}")
  file(WRITE ${WORK}/data/resources/GUI/racescore.properties "${scores}\n")
endif()
string(REGEX MATCH "^[0-9]+" width "${SIZE}")
set(script "wait 30\n")
foreach(tap ${TAPS})
  string(REPLACE "," ";" xy "${tap}")
  list(GET xy 0 x)
  list(GET xy 1 y)
  math(EXPR x "${x} * ${width} / 240")
  math(EXPR y "${y} * ${width} / 240")
  string(APPEND script "tap ${x} ${y}\nwait 30\n")
endforeach()
string(APPEND script "wait ${WAIT}\ncapture page.png\nquit\n")
file(WRITE ${WORK}/page.script "${script}")
set(page_args)
if(PAGE)
  set(page_args ${PAGE})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_CACHE_HOME=${WORK}/cache SDL_AUDIODRIVER=dummy
    ${EXE} --headless --screen ${SIZE} --fixed-step 40 --seed 1 --data-dir ${WORK}/data/resources
    --script ${WORK}/page.script --capture-dir ${WORK}/captures ${page_args}
  RESULT_VARIABLE result
  OUTPUT_QUIET ERROR_QUIET
  TIMEOUT 120)
if(NOT EXISTS ${WORK}/captures/page.png)
  message(FATAL_ERROR "no capture of '${PAGE}' at ${SIZE} (the game ended with ${result})")
endif()
file(COPY_FILE ${WORK}/captures/page.png ${OUT})
file(REMOVE_RECURSE ${WORK})
