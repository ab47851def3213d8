; Writes 13,107 lines of 78 characters and CR LF (1 MB) to device 3 as fast as it can,
; without waiting on the status, then ends. The same guest measures every console kind.
data:   equ 2Ch

        org 100h
        ld de,13107
line:   ld hl,text
        ld b,80
char:   ld a,(hl)
        out (data),a
        inc hl
        djnz char
        dec de
        ld a,d
        or e
        jr nz,line
        jp 0
text:   db "The quick brown fox jumps over the lazy dog 0123456789 ABCDEFGHIJKLMNOPQRSTUV"
        db 0Dh,0Ah
