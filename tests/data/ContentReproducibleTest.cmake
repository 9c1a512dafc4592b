# Builds the game's content twice from clean, each time into a folder of its
# own, and fails unless both give the same files with the same bytes: the data
# folder and the packed archive. Every generator of the pipeline (rsvg-convert,
# ImageMagick, sox, oggenc, lame and our own tools) must write the same bytes
# for the same sources, wherever and whenever it runs.
#   cmake -DDATA=<source data folder> -DTOOLS=<build>/tools -DWORK=<scratch folder>
#         -DGENERATOR=<CMake generator> [-DMAKE_PROGRAM=<its build tool>] -P ContentReproducibleTest.cmake
cmake_minimum_required(VERSION 3.25)

function(build_content run)
  set(dir ${WORK}/${run})
  file(REMOVE_RECURSE ${dir})
  set(configure ${CMAKE_COMMAND} -S ${DATA} -B ${dir} -G ${GENERATOR} -DVH_TOOL_DIR=${TOOLS})
  if(MAKE_PROGRAM)
    list(APPEND configure -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
  endif()
  execute_process(COMMAND ${configure} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring content build ${run} failed:\n${out}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${dir} --parallel 4
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "content build ${run} failed:\n${out}")
  endif()
endfunction()

# The files below <dir>/gamedata and <dir>/gamedata-archive, relative to <dir>.
function(content_files run out_var)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${WORK}/${run}
       ${WORK}/${run}/gamedata/* ${WORK}/${run}/gamedata-archive/*)
  list(SORT files)
  set(${out_var} ${files} PARENT_SCOPE)
endfunction()

build_content(a)
build_content(b)
content_files(a files_a)
content_files(b files_b)

list(LENGTH files_a count)
if(count LESS 10 OR NOT "gamedata-archive/Glimmerock.saf" IN_LIST files_a)
  message(FATAL_ERROR "the content build made only ${count} files:\n${files_a}")
endif()
if(NOT files_a STREQUAL files_b)
  message(FATAL_ERROR "the two builds made different files:\n${files_a}\n---\n${files_b}")
endif()

set(differ)
foreach(file IN LISTS files_a)
  file(SHA256 ${WORK}/a/${file} hash_a)
  file(SHA256 ${WORK}/b/${file} hash_b)
  if(NOT hash_a STREQUAL hash_b)
    list(APPEND differ ${file})
  endif()
endforeach()
if(differ)
  list(JOIN differ "\n  " text)
  message(FATAL_ERROR "two clean content builds gave different bytes in:\n  ${text}\n"
                      "(kept in ${WORK}/a and ${WORK}/b)")
endif()
message(STATUS "${count} content files, the same bytes in both builds")
file(REMOVE_RECURSE ${WORK})
