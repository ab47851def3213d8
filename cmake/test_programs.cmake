# The test programs of the folders under tests/, and the guests they run.

# Every test runs in a home of its own under NAVO_TEST_HOMES: a test program through the
# object below, linked into each, a test script through own_home.sh (navo_add_script_test).
set(NAVO_TEST_HOMES ${CMAKE_BINARY_DIR}/test-homes)
add_library(navo_test_home OBJECT ${PROJECT_SOURCE_DIR}/tests/core/testkit/own_home.cpp)
target_compile_definitions(navo_test_home PRIVATE NAVO_TEST_HOMES="${NAVO_TEST_HOMES}")
set_target_properties(navo_test_home PROPERTIES AUTOMOC OFF)

# navo_add_test(<name> SOURCES <file>... LIBRARIES <target>...
#               [INCLUDES <folder>...] [DEFINITIONS <NAME=value>...] [DEPENDS <target>...]
#               [OFFSCREEN] [MOC] [NO_DISCOVERY] [TEST_PREFIX <prefix>] [DISCOVERY_TIMEOUT <s>]
#               [LABELS <label>...])
# Adds the test executable <name> and registers its GoogleTest cases with ctest.
# INCLUDES, LIBRARIES and DEFINITIONS are private to it; DEPENDS are targets it needs built
# first (navo-cpmrun, guests). OFFSCREEN runs its cases on Qt's off-screen
# platform. Qt's moc runs only with MOC (a test source declaring a Q_OBJECT). NO_DISCOVERY
# leaves the ctest entries to the caller (add_test with a filter or a wrapper). LABELS go to
# each of its cases (`./test.sh -LE slow`). Each test program runs in a home of its own
# (tests/core/testkit/own_home.cpp). Listing a program's cases at build time may take
# GoogleTest's default 5 s and more under the sanitizers on a busy machine, which stops the
# build; DISCOVERY_TIMEOUT defaults to 120 s.
function(navo_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OFFSCREEN;MOC;NO_DISCOVERY" "TEST_PREFIX;DISCOVERY_TIMEOUT"
    "SOURCES;LIBRARIES;INCLUDES;DEFINITIONS;DEPENDS;LABELS")
  if(NOT arg_SOURCES OR NOT arg_LIBRARIES OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "navo_add_test(${name}) needs SOURCES and LIBRARIES (unknown: ${arg_UNPARSED_ARGUMENTS})")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} navo_test_home)
  if(arg_INCLUDES)
    target_include_directories(${name} PRIVATE ${arg_INCLUDES})
  endif()
  if(arg_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
  endif()
  if(arg_DEPENDS)
    add_dependencies(${name} ${arg_DEPENDS})
  endif()
  if(NOT arg_MOC)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  endif()
  if(arg_NO_DISCOVERY)
    return()
  endif()
  set(options "")
  if(arg_TEST_PREFIX)
    list(APPEND options TEST_PREFIX ${arg_TEST_PREFIX})
  endif()
  if(NOT arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 120)
  endif()
  list(APPEND options DISCOVERY_TIMEOUT ${arg_DISCOVERY_TIMEOUT})
  set(properties "")
  if(arg_OFFSCREEN)
    list(APPEND properties ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  if(arg_LABELS)
    list(APPEND properties LABELS "${arg_LABELS}")
  endif()
  if(properties)
    list(APPEND options PROPERTIES ${properties})
  endif()
  gtest_discover_tests(${name} ${options})
endfunction()

# navo_add_script_test(<name> COMMAND <command> [<argument>...])
# Adds a test that runs a command (a test script, xvfb-run with one) in a home of its own.
function(navo_add_script_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "COMMAND")
  if(NOT arg_COMMAND OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "navo_add_script_test(${name}) needs COMMAND (unknown: ${arg_UNPARSED_ARGUMENTS})")
  endif()
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/core/testkit/own_home.sh ${NAVO_TEST_HOMES} ${arg_COMMAND})
endfunction()

# navo_add_window_test(<name> SCREEN <width>x<height> TIMEOUT <s> COMMAND <command> [<argument>...])
# Adds a test of the label `window` that runs a command (a test script, a test program) on
# a virtual X screen of its own (xvfb-run, Qt's xcb platform), in a home of its own. The X
# server never resets: by default it does each time its last client leaves, and a program
# that connects meanwhile (navo started again where no window manager stays connected) is
# refused on a busy machine. TIMEOUT allows a machine much busier than CI: at least four
# times what the test takes with two busy loops a core beside other builds and tests (every
# program a window script starts, each xdotool too, then takes half a second or more); a
# step that waits for what never comes fails sooner on its own limit.
function(navo_add_window_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SCREEN;TIMEOUT" "COMMAND")
  if(NOT arg_SCREEN OR NOT arg_TIMEOUT OR NOT arg_COMMAND OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "navo_add_window_test(${name}) needs SCREEN, TIMEOUT and COMMAND (unknown: ${arg_UNPARSED_ARGUMENTS})")
  endif()
  find_program(XVFB_RUN xvfb-run REQUIRED)
  navo_add_script_test(${name} COMMAND ${XVFB_RUN} -a -s "-screen 0 ${arg_SCREEN}x24 -noreset" ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS window TIMEOUT ${arg_TIMEOUT} ENVIRONMENT QT_QPA_PLATFORM=xcb)
endfunction()

# Test guests: small CP/M programs, boot ROMs and BIOSes the tests run, assembled from
# their sources with z80asm at build time.

# navo_test_guests(<target> OUTPUT_DIR <folder> [SUFFIX <extension>] SOURCES <file>...)
# Assembles each source (relative to the calling folder) into <folder>/<name><extension>
# (.com unless SUFFIX says otherwise) and adds the custom target <target> that builds them
# all; the tests that run the guests depend on it.
function(navo_test_guests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_DIR;SUFFIX" "SOURCES")
  if(NOT arg_OUTPUT_DIR OR NOT arg_SOURCES)
    message(FATAL_ERROR "navo_test_guests(${target}) needs OUTPUT_DIR and SOURCES")
  endif()
  if(NOT arg_SUFFIX)
    set(arg_SUFFIX .com)
  endif()
  find_program(NAVO_Z80ASM z80asm)
  if(NOT NAVO_Z80ASM)
    message(FATAL_ERROR "z80asm is needed to assemble the test guests (scripts/setup.sh installs it)")
  endif()
  set(outputs "")
  foreach(source IN LISTS arg_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    cmake_path(GET source STEM LAST_ONLY name)
    set(output ${arg_OUTPUT_DIR}/${name}${arg_SUFFIX})
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_OUTPUT_DIR}
      COMMAND ${NAVO_Z80ASM} -o ${output} ${source}
      DEPENDS ${source}
      COMMENT "Assembling the test guest ${name}"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${target} DEPENDS ${outputs})
endfunction()
