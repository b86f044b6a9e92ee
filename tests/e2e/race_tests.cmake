# End-to-end runs of the race itself on the shipped resources (headless, virtual clock).

# A practice run from its page text: the autopilot reaches the finish and the game comes back on
# the main menu; nothing is written to the score file.
qn_e2e_game(race_exercise
  SCRIPT ${QN_E2E_DIR}/scripts/race_exercise.script
  ARGS --screen 240x320 --fixed-step 40 --seed 1 ARG:exerciseNow/0,0,1,1,0,Ann_Lee
  PAGES ARG:exerciseNow/ ARG:MainMenu
  CHECKS norecord)

# A race on the up key with the camera key pressed along the way: an animal is photographed,
# the finish is reached, the record is written and the scoreboard shows it.
qn_e2e_game(race_photo
  SCRIPT ${QN_E2E_DIR}/scripts/race_photo.script
  ARGS --screen 240x320 --fixed-step 40 --seed 1 ARG:goNow/0,0,1,1,0,Ann_Lee
  PAGES ARG:goNow/ ARG:scoreboard/
  CHECKS scoreboard)
set_tests_properties(e2e_race_photo PROPERTIES FIXTURES_SETUP race_photo_run)

# The record that run left: one line per slot in the score file's format, the race's time, and
# points from the picture (a race without a picture scores 0).
set(race_score ${QN_E2E_OUT}/race_photo/data/resources/GUI/racescore.properties)
add_test(NAME e2e_race_photo_record
  COMMAND grep -Eq
    "^0=track:Forest, racer:Ann_Lee, vehicle:Whitewater, date:[0-9]{4}/[0-9]{2}/[0-9]{2}, time: [0-9]+\\.[0-9]{3}, speed:[1-9][0-9]*$"
    ${race_score})
set_tests_properties(e2e_race_photo_record PROPERTIES LABELS e2e FIXTURES_REQUIRED race_photo_run)

# The exercise run leaves the game with a relaunch on the main menu, not on the scoreboard.
add_test(NAME e2e_race_exercise_menu
  COMMAND grep -q "relaunch: ARG:MainMenu$" ${QN_E2E_OUT}/race_exercise/captures/script.log)
set_tests_properties(e2e_race_exercise_menu PROPERTIES LABELS e2e FIXTURES_REQUIRED race_exercise_run)
set_tests_properties(e2e_race_exercise PROPERTIES FIXTURES_SETUP race_exercise_run)

# The race at the window's real conditions: 16 ms frames on the 480 x 640 screen, held on the up
# key, the camera key pressed every 90 frames. Presses on a dark button do nothing; the lit one
# opens photo mode on the animal in view, and the picture taken there scores (the record below;
# the scoreboard's own check reads the 240 x 320 layout).
qn_e2e_game(race_photo_16ms
  SCRIPT ${QN_E2E_DIR}/scripts/race_photo_16ms.script
  ARGS --screen 480x640 --fixed-step 16 --seed 1 ARG:goNow/0,0,1,1,0,Ann_Lee
  PAGES ARG:goNow/ ARG:scoreboard/)
set_tests_properties(e2e_race_photo_16ms PROPERTIES FIXTURES_SETUP race_photo_16ms_run)
add_test(NAME e2e_race_photo_16ms_record
  COMMAND grep -Eq
    "^0=track:Forest, racer:Ann_Lee, vehicle:Whitewater, date:[0-9]{4}/[0-9]{2}/[0-9]{2}, time: [0-9]+\\.[0-9]{3}, speed:[1-9][0-9]*$"
    ${QN_E2E_OUT}/race_photo_16ms/data/resources/GUI/racescore.properties)
set_tests_properties(e2e_race_photo_16ms_record PROPERTIES LABELS e2e
  FIXTURES_REQUIRED race_photo_16ms_run)

# A race at 480 x 640 held on the up key to the finish, its results, and RACE AGAIN: the same
# race once more, against the ghost of the first run (captures split, results and
# ghost_ahead; the ghost check finds the ghost the first run left beside the score file).
qn_e2e_game(race_ghost
  SCRIPT ${QN_E2E_DIR}/scripts/race_ghost.script
  ARGS --screen 480x640 --fixed-step 40 --seed 1 ARG:goNow/0,0,1,1,0,Ann_Lee
  PAGES ARG:goNow/ ARG:scoreboard/
  CHECKS ghost)
set_tests_properties(e2e_race_ghost PROPERTIES FIXTURES_SETUP race_ghost_run)
# RACE AGAIN started the very race that was run.
add_test(NAME e2e_race_ghost_again
  COMMAND grep -q "instance 3 start: ARG:goNow/0,0,1,1,0,Ann_Lee$"
    ${QN_E2E_OUT}/race_ghost/captures/script.log)
set_tests_properties(e2e_race_ghost_again PROPERTIES LABELS e2e FIXTURES_REQUIRED race_ghost_run)
