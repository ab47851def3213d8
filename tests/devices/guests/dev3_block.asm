; Writes 4096 bytes (00h to FFh, sixteen times) to device 3 (data 2Ch, status 2Dh), each
; once output is ready; while it waits it reads the console's status (device 0: status 21h)
; too, so a key stops it, as transfer programs do. Then ends.
        org 100h
        ld hl,4096
        ld b,0
wait:   in a,(21h)
        and 02h
        jr nz,quit
        in a,(2Dh)
        and 01h
        jr z,wait
        ld a,b
        out (2Ch),a
        inc b
        dec hl
        ld a,h
        or l
        jr nz,wait
        jp 0
quit:   in a,(20h)
        jp 0
