# Writes the system disk (cmake -P): the system track (with its sums) and our programs
# assembled, a blank image of E5h bytes formatted with the system track, then the disk's
# files copied on.
# The finished image replaces DISK, and its copy TEST_DISK (the tests'), only when every
# step worked.
#   cmake -DZ80ASM=... -DMKFS_CPM=... -DCPMCP=... -DSOURCE=disks -DWORK=folder -DDISK=cpm22.dsk
#         -DTEST_DISK=tests/cpm22.dsk -P make_disk.cmake
set(format navo144)
set(disk_size 1474560)  # 160 tracks of 72 sectors of 128 bytes
set(track_size 9216)

# Runs a program in WORK; what it printed is left in run_output.
function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}):\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE}/diskdefs DESTINATION ${WORK})

# The 16-bit sum of the little-endian words of the system track from `from` up to `to`
# (addresses: track byte 768 holds E400h), in decimal.
function(word_sum from to out)
  math(EXPR offset "${from} - ${ccp} + ${ccp_at}")
  math(EXPR length "${to} - ${from}")
  file(READ ${WORK}/system_track.bin hex OFFSET ${offset} LIMIT ${length} HEX)
  string(REGEX REPLACE "(..)(..)" "0x\\2\\1;" words "${hex}")
  string(REGEX REPLACE ";$" "" words "${words}")
  set(sum 0)
  foreach(word IN LISTS words)
    math(EXPR sum "(${sum} + ${word}) & 0xFFFF")
  endforeach()
  set(${out} ${sum} PARENT_SCOPE)
endfunction()

# The system track, assembled twice: first with zeros in the two words before its
# signature, then with their values (ports.z80): ccptotal, the sum of the CCP and BDOS's
# words (ccp up to bios), and sysbalance, which makes all the words from ccp to the end of
# memory add up to the signature. Neither counts in the sums the first track gives. The
# addresses come from the assembler's labels (-L).
set(ccp_total 0)
set(balance 0)
foreach(pass 1 2)
  file(WRITE ${WORK}/sums.z80 "ccptotal: equ ${ccp_total}\nsysbalance: equ ${balance}\n")
  run(${Z80ASM} -I ${SOURCE} -I ${WORK} -L -o system_track.bin ${SOURCE}/system_track.z80)
  file(SIZE ${WORK}/system_track.bin size)
  if(NOT size EQUAL track_size)
    message(FATAL_ERROR "The system track is ${size} bytes, not ${track_size}: a part outgrew its sectors")
  endif()
  if(pass EQUAL 1)
    foreach(label ccp bios syssec ccpsum syssig)
      if(NOT run_output MATCHES "(^|\n)${label}:\tequ \\$([0-9a-f]+)")
        message(FATAL_ERROR "z80asm gave no label ${label}")
      endif()
      math(EXPR ${label} "0x${CMAKE_MATCH_2}")
    endforeach()
    math(EXPR ccp_at "(${syssec} - 1) * 128")
    word_sum(${ccp} ${bios} ccp_total)
    word_sum(${ccp} ${ccpsum} rest)
    math(EXPR balance "(0x10000 - ((${rest} + ${ccp_total}) & 0xFFFF)) & 0xFFFF")
  endif()
endforeach()
# What the loader and the warm start will find.
word_sum(${ccp} 0x10000 whole)
math(EXPR at "${ccpsum} - ${ccp} + ${ccp_at}")
file(READ ${WORK}/system_track.bin stored OFFSET ${at} LIMIT 2 HEX)
string(REGEX REPLACE "(..)(..)" "0x\\2\\1" stored "${stored}")
math(EXPR stored "${stored}")
if(NOT whole EQUAL syssig)
  message(FATAL_ERROR "The system track's words add up to ${whole}, not to its signature ${syssig}")
endif()
if(NOT stored EQUAL ccp_total)
  message(FATAL_ERROR "The system track holds ${stored} at ccpsum (byte ${at}), not its CCP's sum ${ccp_total}")
endif()
# Each program's labels too (NAME.lbl), where the tests stop a copy at a step of its own.
foreach(program hello dload drop)
  string(TOUPPER ${program} name)
  run(${Z80ASM} -I ${SOURCE} --label=${name}.lbl -o ${name}.COM ${SOURCE}/${program}.z80)
endforeach()

# The disk's files under their CP/M names; the text with CP/M's CR LF line ends.
file(COPY_FILE ${SOURCE}/cpm22/pip.com ${WORK}/PIP.COM)
file(COPY_FILE ${SOURCE}/cpm22/stat.com ${WORK}/STAT.COM)
file(READ ${SOURCE}/readme.txt text)
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 26 eof)
file(WRITE ${WORK}/README.TXT "${text}${eof}")

# mkfs.cpm keeps the size of an image that is there; a fresh disk reads E5h everywhere.
string(ASCII 229 e5)
string(REPEAT "${e5}" ${disk_size} blank)
file(WRITE ${WORK}/disk.dsk "${blank}")
run(${MKFS_CPM} -f ${format} -b system_track.bin disk.dsk)
run(${CPMCP} -f ${format} disk.dsk README.TXT HELLO.COM DROP.COM DLOAD.COM PIP.COM STAT.COM 0:)
file(SIZE ${WORK}/disk.dsk size)
if(NOT size EQUAL disk_size)
  message(FATAL_ERROR "The image is ${size} bytes, not ${disk_size}")
endif()
cmake_path(GET TEST_DISK PARENT_PATH test_folder)
file(MAKE_DIRECTORY ${test_folder})
file(COPY_FILE ${WORK}/disk.dsk ${WORK}/test.dsk)
file(RENAME ${WORK}/test.dsk ${TEST_DISK})
file(RENAME ${WORK}/disk.dsk ${DISK})
