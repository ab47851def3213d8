; Asks the console of device 3 for its cursor position (ESC [ 6 n) and prints the eight
; bytes of the answer through the CP/M console (BDOS 2), then ends.
data:   equ 2Ch
status: equ 2Dh
bdos:   equ 5

        org 100h
        ld hl,ask
        ld b,4
send:   in a,(status)
        and 01h
        jr z,send
        ld a,(hl)
        out (data),a
        inc hl
        djnz send
        ld b,8
take:   in a,(status)
        and 02h
        jr z,take
        in a,(data)
        push bc
        ld e,a
        ld c,2
        call bdos
        pop bc
        djnz take
        jp 0
ask:    db 1Bh,"[6n"
