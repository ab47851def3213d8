; Writes three bytes to the spooler of device 5 (data 34h, status 35h), then ends.
data:   equ 34h
status: equ 35h

        org 100h
        ld hl,text
        ld b,3
next:   in a,(status)
        and 01h
        jr z,next
        ld a,(hl)
        out (data),a
        inc hl
        djnz next
        jp 0
text:   db 'xyz'
