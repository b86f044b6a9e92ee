# Reference captures of the game's pages and race moments at 240 x 320 and 480 x 640 (16 bits),
# compared byte for byte with the pictures stored in tests/e2e/expected/<width>x<height>.
# `cmake --build build --target qn_renew_references` rewrites them (and the 3D scene pictures of
# the render3d tests) on purpose and lists what changed.
set(QN_REFERENCE_SCRIPT ${QN_E2E_DIR}/scripts/reference_pages.script)
set(QN_REFERENCE_CAPTURES cover intro menu playing race_start race_checkpoint race_photo
  scoreboard settings manual quit)
set(renew_commands "")
foreach(scale 1 2)
  math(EXPR w "240 * ${scale}")
  math(EXPR h "320 * ${scale}")
  set(size ${w}x${h})
  set(args
    -DEXE=$<TARGET_FILE:quarnet>
    -DRESOURCES=${QN_RESOURCES_DIR}
    -DSCRIPT=${QN_REFERENCE_SCRIPT}
    "-DARGS=--screen;${size};--depth;16;--fixed-step;40;--seed;1"
    "-DCAPTURES=${QN_REFERENCE_CAPTURES}"
    -DEXPECTED=${QN_E2E_DIR}/expected/${size}
    -DSCALE=${scale})
  add_test(NAME e2e_reference_${size}
    COMMAND ${CMAKE_COMMAND} ${args} -DOUT=${QN_E2E_OUT}/reference_${size}
      -P ${QN_E2E_DIR}/reference_captures.cmake)
  set_tests_properties(e2e_reference_${size} PROPERTIES LABELS e2e TIMEOUT 900)
  list(APPEND renew_commands
    COMMAND ${CMAKE_COMMAND} ${args} -DOUT=${QN_E2E_OUT}/renew_${size} -DRENEW=1
      -P ${QN_E2E_DIR}/reference_captures.cmake)
endforeach()

add_custom_target(qn_renew_references
  COMMAND ${CMAKE_COMMAND} -E env QN_RENEW_REFERENCES=1
    $<TARGET_FILE:qn_tests_render3d> --gtest_brief=1 --gtest_filter=*SceneReference*
  ${renew_commands}
  COMMAND git -C ${CMAKE_SOURCE_DIR} status --short -- tests/render3d/expected tests/e2e/expected
  DEPENDS quarnet qn_tests_render3d
  USES_TERMINAL
  COMMENT "Renewing the reference pictures; changed ones are listed (git diff shows them)")
