# Builds the game's content from clean into a folder of its own and fails
# unless it gives the same files with the same bytes as the content the build
# made itself: the data folder and the packed archive. Every generator of the
# pipeline (rsvg-convert, ImageMagick, sox, oggenc, lame and our own tools)
# must write the same bytes for the same sources, wherever and whenever it runs.
#   cmake -DDATA=<source data folder> -DTOOLS=<build>/tools
#         -DBUILT=<build>/gamedata -DBUILT_ARCHIVE=<build>/gamedata-archive -DWORK=<scratch folder>
#         -DGENERATOR=<CMake generator> [-DMAKE_PROGRAM=<its build tool>] -P ContentReproducibleTest.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
set(configure ${CMAKE_COMMAND} -S ${DATA} -B ${WORK} -G ${GENERATOR} -DVH_TOOL_DIR=${TOOLS})
if(MAKE_PROGRAM)
  list(APPEND configure -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()
execute_process(COMMAND ${configure} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the content build failed:\n${out}")
endif()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --parallel ${cores}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the content build failed:\n${out}")
endif()
if(NOT EXISTS ${WORK}/gamedata-archive/Glimmerock.saf)
  message(FATAL_ERROR "the content build made no archive")
endif()

# The files below a folder, relative to it, sorted.
function(files_below dir out_var)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
  list(SORT files)
  set(${out_var} ${files} PARENT_SCOPE)
endfunction()

set(differ)
set(total 0)
foreach(pair "gamedata|${BUILT}" "gamedata-archive|${BUILT_ARCHIVE}")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 built)
  files_below(${WORK}/${name} fresh_files)
  files_below(${built} built_files)
  list(LENGTH fresh_files count)
  if(name STREQUAL "gamedata" AND count LESS 10)
    message(FATAL_ERROR "the content build made only ${count} files in ${name}:\n${fresh_files}")
  endif()
  if(NOT fresh_files STREQUAL built_files)
    set(only_fresh ${fresh_files})
    list(REMOVE_ITEM only_fresh ${built_files})
    set(only_built ${built_files})
    list(REMOVE_ITEM only_built ${fresh_files})
    message(FATAL_ERROR "the clean build and the build's own content hold different files in ${name}:\n"
                        "only in the clean build (${WORK}/${name}): ${only_fresh}\n"
                        "only in the build's (${built}): ${only_built}\n"
                        "(files left by an earlier build of other sources go when that folder is deleted and built again)")
  endif()
  foreach(file IN LISTS fresh_files)
    file(SHA256 ${WORK}/${name}/${file} hash_fresh)
    file(SHA256 ${built}/${file} hash_built)
    if(NOT hash_fresh STREQUAL hash_built)
      list(APPEND differ ${name}/${file})
    endif()
  endforeach()
  math(EXPR total "${total} + ${count}")
endforeach()
if(differ)
  list(JOIN differ "\n  " text)
  message(FATAL_ERROR "a clean content build and the build's own gave different bytes in:\n  ${text}\n"
                      "(the clean one kept in ${WORK})")
endif()
message(STATUS "${total} content files, the same bytes in both builds")
file(REMOVE_RECURSE ${WORK})
