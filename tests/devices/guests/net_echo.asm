; Echoes what arrives at device 3 back to it, up to and including a full stop, then ends.
; Native map: device 3 data 2Ch, status 2Dh (bit 0 output ready, bit 1 input ready).
data:   equ 2Ch
status: equ 2Dh

        org 100h
next:   in a,(status)
        and 02h
        jr z,next
        in a,(data)
        ld b,a
wait:   in a,(status)
        and 01h
        jr z,wait
        ld a,b
        out (data),a
        cp '.'
        jr nz,next
        jp 0
