# Seed corpora of the fuzz targets, made from the project's own content: the generated
# resources (pictures, models, sounds, templates, courses), the run scripts of the end-to-end
# tests, and score files, archives and entry-name lists built from those. Deterministic: the
# same content gives the same seeds.
#
# Inputs that once found a fault (FINDINGS/<target>/*, kept in tests/data/fuzz) are seeds too,
# so every run, the short one of CI included, tries them again.
#
#   cmake -DRESOURCES=<build>/resources -DSCRIPTS=<source>/tests/e2e/scripts
#         -DFINDINGS=<source>/tests/data/fuzz -DOUT=<dir> -P make_corpus.cmake
cmake_minimum_required(VERSION 3.20)

set(SEED_BYTES 65536) # seeds above this size only slow the campaigns down

file(REMOVE_RECURSE ${OUT})

# Copies the files matching the patterns (below SEED_BYTES) into the target's corpus.
function(seed target)
  file(MAKE_DIRECTORY ${OUT}/${target})
  foreach(pattern ${ARGN})
    file(GLOB_RECURSE found LIST_DIRECTORIES false ${pattern})
    list(SORT found)
    foreach(path ${found})
      file(SIZE ${path} bytes)
      if(bytes LESS_EQUAL SEED_BYTES)
        file(RELATIVE_PATH name ${RESOURCES}/.. ${path})
        string(REPLACE "/" "_" name "${name}")
        configure_file(${path} ${OUT}/${target}/${name} COPYONLY)
      endif()
    endforeach()
  endforeach()
endfunction()

seed(bmp ${RESOURCES}/*.bmp ${RESOURCES}/*.BMP)
seed(gif ${RESOURCES}/*.gif)
seed(jpeg ${RESOURCES}/*.jpg)
seed(max3ds ${RESOURCES}/*.3ds ${RESOURCES}/*.3DS)
seed(wave ${RESOURCES}/*.wav)
seed(properties ${RESOURCES}/*.properties ${RESOURCES}/*.txt)
seed(template ${RESOURCES}/GUI/*.properties ${RESOURCES}/scenes/*.properties)
file(GLOB scripts ${SCRIPTS}/*.script)
file(MAKE_DIRECTORY ${OUT}/script)
foreach(path ${scripts})
  get_filename_component(name ${path} NAME)
  configure_file(${path} ${OUT}/script/${name} COPYONLY)
endforeach()

# Score files: the courses' names in both modes, as the game writes them.
file(GLOB courses ${RESOURCES}/scenes/*.properties)
list(SORT courses)
set(lines "")
set(key 0)
foreach(path ${courses})
  get_filename_component(course ${path} NAME_WE)
  foreach(mode Whitewater Arcade)
    math(EXPR speed "100 + 37 * ${key} % 200")
    string(APPEND lines "${key}=track:${course}, racer:Paddler, vehicle:${mode}, date:2027/01/0${key}, time:  6${key}.250, speed:${speed}\n")
    math(EXPR key "${key} + 1")
    if(key GREATER 8)
      set(key 8)
    endif()
  endforeach()
endforeach()
file(MAKE_DIRECTORY ${OUT}/score)
file(WRITE ${OUT}/score/all_courses "-1=track:Canyon, racer:Paddler, vehicle:Arcade, date:2027/01/04, time:  61.500, speed:12\n${lines}")
file(WRITE ${OUT}/score/one_race "-1=track:Canyon, racer:Paddler, vehicle:Whitewater, date:2027/01/04, time:  61.500, speed:12\n0=track:Canyon, racer:Paddler, vehicle:Whitewater, date:2027/01/04, time:  61.500, speed:12\n")
file(WRITE ${OUT}/score/empty "")

# Archives: small zips of GUI files under their own names and in sub-folders, and entry-name
# lists (the target builds an archive from them) with names that try to leave the folder.
set(stage ${OUT}/.stage)
file(MAKE_DIRECTORY ${OUT}/zip ${stage}/sub/deeper)
file(GLOB gui_files ${RESOURCES}/GUI/*.properties)
list(SORT gui_files)
list(SUBLIST gui_files 0 3 few)
set(names "")
foreach(path ${few})
  get_filename_component(name ${path} NAME)
  configure_file(${path} ${stage}/${name} COPYONLY)
  configure_file(${path} ${stage}/sub/deeper/${name} COPYONLY)
  list(APPEND names ${name})
  string(APPEND list_text "${name}\nsub/${name}\n../${name}\n/tmp/${name}\nsub\\..\\..\\${name}\n")
endforeach()
foreach(name ${names})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/zip/${name}.zip --format=zip
                  --mtime=2027-01-01 ${name} WORKING_DIRECTORY ${stage})
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/zip/folders.zip --format=zip
                --mtime=2027-01-01 sub WORKING_DIRECTORY ${stage})
file(WRITE ${OUT}/zip/names "${list_text}..\n.\n\nsub/\n")
file(REMOVE_RECURSE ${stage})

# Inputs of earlier findings, under their own names.
if(FINDINGS)
  file(GLOB targets RELATIVE ${FINDINGS} ${FINDINGS}/*)
  foreach(target ${targets})
    file(GLOB found LIST_DIRECTORIES false ${FINDINGS}/${target}/*)
    file(MAKE_DIRECTORY ${OUT}/${target})
    foreach(path ${found})
      get_filename_component(name ${path} NAME)
      configure_file(${path} ${OUT}/${target}/finding_${name} COPYONLY)
    endforeach()
  endforeach()
endif()
