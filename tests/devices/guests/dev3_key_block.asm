; Waits for a key on the console (device 0: data 20h, status 21h bit 1), then writes 4096
; bytes (00h to FFh, sixteen times) to device 3 (data 2Ch, status 2Dh), each once output is
; ready. Then ends.
        org 100h
key:    in a,(21h)
        and 02h
        jr z,key
        in a,(20h)
        ld hl,4096
        ld b,0
wait:   in a,(2Dh)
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
