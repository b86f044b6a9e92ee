# End-to-end runs of the game itself on the shipped resources (headless, virtual clock).
add_executable(qn_e2e_game_check ${QN_E2E_DIR}/game_check.cpp)
target_link_libraries(qn_e2e_game_check PRIVATE qn_engine PkgConfig::PANGOCAIRO)

# qn_e2e_game(NAME SCRIPT file [ARGS ...] [PAGES page texts...] [CHECKS groups...])
function(qn_e2e_game name)
  cmake_parse_arguments(GAME "" "SCRIPT" "ARGS;PAGES;CHECKS" ${ARGN})
  add_test(NAME e2e_${name}
    COMMAND ${CMAKE_COMMAND}
      -DEXE=$<TARGET_FILE:quarnet>
      -DCHECK=$<TARGET_FILE:qn_e2e_game_check>
      -DRESOURCES=${QN_RESOURCES_DIR}
      -DSCRIPT=${GAME_SCRIPT}
      -DOUT=${QN_E2E_OUT}/${name}
      "-DARGS=${GAME_ARGS}"
      "-DPAGES=${GAME_PAGES}"
      "-DCHECKS=${GAME_CHECKS}"
      -P ${QN_E2E_DIR}/game_run.cmake)
  set_tests_properties(e2e_${name} PROPERTIES LABELS e2e TIMEOUT 600)
endfunction()

qn_e2e_game(game_menu
  SCRIPT ${QN_E2E_DIR}/scripts/game_menu.script
  ARGS --screen 240x320 --fixed-step 40 --seed 1
  PAGES ARG:intro
  CHECKS menu settings files)

# The refusals of the start-up: a landscape screen, and options it does not know.
qn_e2e_refusal(game_landscape quarnet EXIT 255
  MESSAGE "Error: 'quarnet' can not run under landscape mode"
  ARGS --headless --screen 320x240)
qn_e2e_refusal(game_unknown_option quarnet EXIT 2 MESSAGE "quarnet: unknown option '--bogus'"
  ARGS --headless --bogus)

# A second instance started while one runs, with a capture folder of its own: it ends at once
# and the first instance's extracted copies stay.
add_test(NAME e2e_game_second_instance
  COMMAND ${CMAKE_COMMAND}
    -DEXE=$<TARGET_FILE:quarnet>
    -DRESOURCES=${QN_RESOURCES_DIR}
    -DSCRIPT=${QN_E2E_DIR}/scripts/game_hold.script
    -DOUT=${QN_E2E_OUT}/game_second_instance
    -P ${QN_E2E_DIR}/run_second_instance.cmake)
set_tests_properties(e2e_game_second_instance PROPERTIES LABELS e2e TIMEOUT 120)

# The whole game: cover, hub, main menu, playing menu, a race to the finish, the scoreboard,
# settings across a relaunch, the manual and the exit.
qn_e2e_game(game_full
  SCRIPT ${QN_E2E_DIR}/scripts/game_full.script
  ARGS --screen 240x320 --fixed-step 40 --seed 1
  PAGES ARG:goNow ARG:scoreboard ARG:intro
  CHECKS menu race scoreboard settings files)

# The game in a real SDL window on Xvfb, driven by xdotool and checked by X screenshots
# (needs xvfb, xdotool and imagemagick's import; with -DQN_XVFB_TESTS=ON).
if(QN_XVFB_TESTS)
  add_test(NAME e2e_game_sdl
    COMMAND bash ${QN_E2E_DIR}/game_xvfb.sh $<TARGET_FILE:quarnet>
      $<TARGET_FILE:qn_e2e_game_check> ${QN_RESOURCES_DIR} ${QN_E2E_OUT}/game_sdl)
  set_tests_properties(e2e_game_sdl PROPERTIES LABELS xvfb TIMEOUT 180)
endif()

# An Arcade race left by its exit button: the main menu again and no record.
qn_e2e_game(game_leave
  SCRIPT ${QN_E2E_DIR}/scripts/game_leave.script
  ARGS --screen 240x320 --fixed-step 40 --seed 1 ARG:intro
  PAGES ARG:goNow/1, ARG:MainMenu
  CHECKS norecord)

# Other screen shapes: a square screen gets a 3:4 content rectangle in its middle; a 480 x 640
# screen shows the pages at twice the size (and text before the page text is passed over).
qn_e2e_game(game_square
  SCRIPT ${QN_E2E_DIR}/scripts/game_cover.script
  ARGS --screen 240x240 --fixed-step 40 --seed 1
  CHECKS square)
qn_e2e_game(game_large
  SCRIPT ${QN_E2E_DIR}/scripts/game_menu_only.script
  ARGS --screen 480x640 --fixed-step 40 --seed 1 started-by-hand ARG:MainMenu
  CHECKS large)
