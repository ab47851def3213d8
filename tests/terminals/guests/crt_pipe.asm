; Copies bytes from the console on device 0 (standard input under navo-cpmrun: data 20h,
; status 21h) to device 3 (data 2Ch, status 2Dh): first a 16-bit count, low byte first,
; then that many bytes. Then ends.
indata: equ 20h
instat: equ 21h
data:   equ 2Ch
status: equ 2Dh

        org 100h
        call get
        ld e,a
        call get
        ld d,a
next:   ld a,d
        or e
        jr z,done
        call get
        ld b,a
wait:   in a,(status)
        and 01h
        jr z,wait
        ld a,b
        out (data),a
        dec de
        jr next
done:   jp 0

get:    in a,(instat)
        and 02h
        jr z,get
        in a,(indata)
        ret
