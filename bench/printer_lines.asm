; printer_page_bench's guest: writes "LINE nnnnn" CR LF to the printer of device 3
; (data port 2Ch) for ever, with a short pause after each line.
PORT:   equ 2Ch
        org 100h
l:      ld hl,(n)
        inc hl
        ld (n),hl
        ld a,'L'
        call o
        ld a,'I'
        call o
        ld a,'N'
        call o
        ld a,'E'
        call o
        ld a,' '
        call o
        ld hl,(n)
        ld de,10000
        call d
        ld de,1000
        call d
        ld de,100
        call d
        ld de,10
        call d
        ld de,1
        call d
        ld a,13
        call o
        ld a,10
        call o
        ld bc,2000
w:      dec bc
        ld a,b
        or c
        jr nz,w
        jr l
; the digit of HL for the power of ten in DE; HL keeps the rest
d:      ld a,'0'-1
d1:     inc a
        or a
        sbc hl,de
        jr nc,d1
        add hl,de
o:      out (PORT),a
        ret
n:      dw 0
