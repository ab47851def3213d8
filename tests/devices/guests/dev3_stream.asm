; Writes to device 3 (data 2Ch, status 2Dh) for ever, each byte once output is ready: a
; device that takes no more leaves it waiting.
        org 100h
        ld b,0
wait:   in a,(2Dh)
        and 01h
        jr z,wait
        ld a,b
        out (2Ch),a
        inc b
        jr wait
