; device_pace_bench's guest: sends rounds of 65,536 bytes (16 rounds, 1 MiB, unless the bench
; patches the count at 0101h), each byte the low byte of its count, to device 6 on the native
; map (data 38h, status 39h), waiting for the output to be ready (status bit 0) before each
; byte, as a BIOS's punch or list routine does; then ends.
DATA:   equ 38h
STATUS: equ 39h
        org 100h
        ld d,16
        ld hl,0
wait:   in a,(STATUS)
        and 01h
        jr z,wait
        ld a,l
        out (DATA),a
        inc hl
        ld a,h
        or l
        jr nz,wait
        dec d
        jr nz,wait
        jp 0
