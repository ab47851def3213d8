; Sends 262,144 bytes (0 to 250 over and over) to device 3 (data 2Ch, status 2Dh), waiting for
; output ready before each byte, as a BIOS's punch or list routine does; then ends.
        org 100h
        ld d,4                  ; rounds of 65,536 bytes
        ld hl,0
        ld c,0
wait:   in a,(2Dh)
        and 01h
        jr z,wait
        ld a,c
        out (2Ch),a
        inc c
        ld a,c
        cp 251
        jr nz,count
        ld c,0
count:  dec hl
        ld a,h
        or l
        jr nz,wait
        dec d
        jr nz,wait
        jp 0
