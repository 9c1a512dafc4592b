# Writes build/<...>/layering/libraries.txt: every library of the project with
# its folder, its sources and the targets it links, one per line:
#   library <name> <source folder>
#   source <file>            (as the library lists it: absolute or relative)
#   link <target>
# every program (the game, the tools) the same way, as "program", and every
# test program as "test" with its sources and the targets it links (the
# test-support libraries among them are libraries of the map).
# The layering test reads it to tell which library a file belongs to and
# which libraries each one links, and checks both against docs/architecture.md.
get_property(vh_libraries GLOBAL PROPERTY VH_LIBRARIES)
set(vh_library_map "")
foreach(lib IN LISTS vh_libraries)
  set(sources "$<TARGET_PROPERTY:${lib},SOURCES>")
  set(links "$<TARGET_PROPERTY:${lib},LINK_LIBRARIES>")
  string(APPEND vh_library_map
    "library ${lib} $<TARGET_PROPERTY:${lib},SOURCE_DIR>\n"
    "$<$<BOOL:${sources}>:source $<JOIN:${sources},\nsource >\n>"
    "$<$<BOOL:${links}>:link $<JOIN:${links},\nlink >\n>")
endforeach()
get_property(vh_programs GLOBAL PROPERTY VH_PROGRAMS)
foreach(program IN LISTS vh_programs)
  set(sources "$<TARGET_PROPERTY:${program},SOURCES>")
  string(APPEND vh_library_map
    "program ${program} $<TARGET_PROPERTY:${program},SOURCE_DIR>\n"
    "$<$<BOOL:${sources}>:source $<JOIN:${sources},\nsource >\n>")
endforeach()
get_property(vh_tests GLOBAL PROPERTY VH_TEST_PROGRAMS)
foreach(test IN LISTS vh_tests)
  set(sources "$<TARGET_PROPERTY:${test},SOURCES>")
  set(links "$<TARGET_PROPERTY:${test},LINK_LIBRARIES>")
  string(APPEND vh_library_map
    "test ${test} $<TARGET_PROPERTY:${test},SOURCE_DIR>\n"
    "$<$<BOOL:${sources}>:source $<JOIN:${sources},\nsource >\n>"
    "$<$<BOOL:${links}>:link $<JOIN:${links},\nlink >\n>")
endforeach()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layering/libraries.txt CONTENT "${vh_library_map}")
