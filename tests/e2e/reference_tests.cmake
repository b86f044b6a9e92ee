# Reference captures of the game's pages and of three race moments at 240 x 320 and 480 x 640
# (16 bits), compared byte for byte with the pictures stored in tests/e2e/expected/<size>.
# `cmake --build build --target qn_renew_references` rewrites them (and the 3D scene pictures of
# the render3d tests) on purpose and lists what changed; `git diff` shows the pictures.
set(qn_reference_pages_args "")
set(qn_reference_pages_captures cover intro menu playing settings manual quit)
set(qn_reference_race_args ARG:goNow/0,0,1,1,0,Ann_Lee)
set(qn_reference_race_captures race_start race_checkpoint race_photo)
set(qn_reference_scoreboard_args ARG:scoreboard)
set(qn_reference_scoreboard_captures scoreboard)

set(renew_commands "")
foreach(scale 1 2)
  math(EXPR w "240 * ${scale}")
  math(EXPR h "320 * ${scale}")
  set(size ${w}x${h})
  foreach(run pages race scoreboard)
    # Lists are passed joined with "|": a custom target's commands would split them at ";".
    set(game_args --screen ${size} --depth 16 --fixed-step 40 --seed 1
      ${qn_reference_${run}_args})
    string(REPLACE ";" "|" game_args "${game_args}")
    string(REPLACE ";" "|" captures "${qn_reference_${run}_captures}")
    set(args
      -DEXE=$<TARGET_FILE:quarnet>
      -DRESOURCES=${QN_RESOURCES_DIR}
      -DSCRIPT=${QN_E2E_DIR}/scripts/reference_${run}.script
      "-DARGS=${game_args}"
      "-DCAPTURES=${captures}"
      -DEXPECTED=${QN_E2E_DIR}/expected/${size}
      -DSCALE=${scale})
    add_test(NAME e2e_reference_${run}_${size}
      COMMAND ${CMAKE_COMMAND} ${args} -DOUT=${QN_E2E_OUT}/reference_${run}_${size}
        -P ${QN_E2E_DIR}/reference_captures.cmake)
    set_tests_properties(e2e_reference_${run}_${size} PROPERTIES LABELS e2e TIMEOUT 900)
    list(APPEND renew_commands
      COMMAND ${CMAKE_COMMAND} ${args} -DOUT=${QN_E2E_OUT}/renew_${run}_${size} -DRENEW=1
        -P ${QN_E2E_DIR}/reference_captures.cmake)
  endforeach()
endforeach()

add_custom_target(qn_renew_references
  COMMAND ${CMAKE_COMMAND} -E env QN_RENEW_REFERENCES=1
    $<TARGET_FILE:qn_tests_render3d> --gtest_brief=1 --gtest_filter=*SceneReference*
  ${renew_commands}
  COMMAND git -C ${CMAKE_SOURCE_DIR} status --short -- tests/render3d/expected tests/e2e/expected
  DEPENDS quarnet qn_tests_render3d
  USES_TERMINAL
  VERBATIM
  COMMENT "Renewing the reference pictures; the changed ones are listed")
