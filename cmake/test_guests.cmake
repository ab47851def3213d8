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
