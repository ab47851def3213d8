# Writes the system disk (cmake -P): the system track and our programs assembled, a blank
# image of E5h bytes formatted with the system track, then the disk's files copied on.
# The finished image replaces DISK only when every step worked.
#   cmake -DZ80ASM=... -DMKFS_CPM=... -DCPMCP=... -DSOURCE=disks -DWORK=folder -DDISK=cpm22.dsk -P make_disk.cmake
set(format navo144)
set(disk_size 1474560)  # 160 tracks of 72 sectors of 128 bytes
set(track_size 9216)

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}):\n${out}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE}/diskdefs DESTINATION ${WORK})

run(${Z80ASM} -I ${SOURCE} -o system_track.bin ${SOURCE}/system_track.z80)
file(SIZE ${WORK}/system_track.bin size)
if(NOT size EQUAL track_size)
  message(FATAL_ERROR "The system track is ${size} bytes, not ${track_size}: a part outgrew its sectors")
endif()
foreach(program hello dload drop)
  string(TOUPPER ${program} name)
  run(${Z80ASM} -I ${SOURCE} -o ${name}.COM ${SOURCE}/${program}.z80)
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
file(RENAME ${WORK}/disk.dsk ${DISK})
