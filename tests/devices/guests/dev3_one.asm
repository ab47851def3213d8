; Writes 'X' to device 3 (data 2Ch, status 2Dh) once output is ready, then ends at once.
        org 100h
wait:   in a,(2Dh)
        and 01h
        jr z,wait
        ld a,'X'
        out (2Ch),a
        jp 0
