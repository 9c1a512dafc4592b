# Runs the SVG expander of the image pipeline on small fixtures and checks
# includes, conditions, colours, the dependency file and the error cases.
#   cmake -DEXPANDER=... -DFIXTURES=... -DWORK=... -P SvgExpandTest.cmake
set(failures 0)
# fail(message): records a failed check.
macro(fail message)
  message(SEND_ERROR "${message}")
  math(EXPR failures "${failures} + 1")
endmacro()

function(expand name result_var output_var)
  execute_process(
    COMMAND ${CMAKE_COMMAND} ${ARGN} -DIN=${FIXTURES}/${name}.svgt -DOUT=${WORK}/${name}.svg
            -DPALETTE=${FIXTURES}/palette.txt -DINCLUDE_DIR=${FIXTURES} -DDEPFILE=${WORK}/${name}.d
            -DTARGET=${WORK}/out/${name}.png -P ${EXPANDER}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result_var} ${rc} PARENT_SCOPE)
  # CMake wraps long messages: fold all white space to single blanks.
  string(REGEX REPLACE "[ \t\r\n]+" " " log "${out}${err}")
  set(${output_var} "${log}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})

expand(ok rc log -DSHAPE=round -DSIZE=64)
if(NOT rc EQUAL 0)
  fail("expanding ok.svgt failed: ${log}")
endif()
file(READ ${WORK}/ok.svg text)
string(STRIP "${text}" text)
set(expected "<svg><g id=\"part\"><path d=\"M0 0\" stroke=\"#0000ff\"/>\n</g>\n<circle fill=\"#ff0000\"/>64</svg>")
if(NOT text STREQUAL expected)
  fail("wrong expansion:\n${text}\nexpected:\n${expected}")
endif()
file(READ ${WORK}/ok.d dep)
string(FIND "${dep}" "${WORK}/out/ok.png: " at)
if(NOT at EQUAL 0)
  fail("depfile names the wrong target: ${dep}")
endif()
foreach(f ok.svgt palette.txt part.svgi inner.svgi)
  string(FIND "${dep}" "${FIXTURES}/${f}" at)
  if(at EQUAL -1)
    fail("depfile misses ${f}: ${dep}")
  endif()
endforeach()
if(NOT IS_DIRECTORY ${WORK}/out)
  fail("the output folder is not made")
endif()

expand(ok rc log -DSHAPE=square -DSIZE=8)
file(READ ${WORK}/ok.svg text)
string(FIND "${text}" "<rect fill=\"#0000ff\"/>square;8</svg>" at)
if(at EQUAL -1)
  fail("else branch not taken: ${text}")
endif()

# name, extra arguments, words the error must contain
set(error_cases
  "unknown|-DX=1|unknown @GREEN@"
  "unclosed|-DSHAPE=round|#if without #endif"
  "ok|-DSIZE=1|#if on undefined variable SHAPE"
  "missing|-DX=1|no fragment nothere.svgi"
  "ok|-DRED=1|both a palette colour and a variable")
foreach(c IN LISTS error_cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 arg)
  list(GET parts 2 words)
  expand(${name} rc log ${arg})
  if(rc EQUAL 0)
    fail("${name} ${arg}: expected to fail")
  endif()
  string(FIND "${log}" "${words}" at)
  if(at EQUAL -1)
    fail("${name} ${arg}: no '${words}' in: ${log}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) failed")
endif()
message(STATUS "svgexpand: all checks passed")
