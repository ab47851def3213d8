; Writes 65535 bytes (00h, 01h, ... repeated) to device 3 (data 2Ch) without waiting for
; output ready, then ends at once: nearly all of them still wait in the port.
        org 100h
        ld hl,65535
        ld b,0
next:   ld a,b
        out (2Ch),a
        inc b
        dec hl
        ld a,h
        or l
        jr nz,next
        jp 0
