; Writes a line to device 3, then prints every byte typed into it through the CP/M
; console (BDOS 2) until it has printed a "q"; then ends.
data:   equ 2Ch
status: equ 2Dh
bdos:   equ 5

        org 100h
        ld hl,text
send:   ld a,(hl)
        or a
        jr z,keys
wait:   in a,(status)
        and 01h
        jr z,wait
        ld a,(hl)
        out (data),a
        inc hl
        jr send
keys:   in a,(status)
        and 02h
        jr z,keys
        in a,(data)
        push af
        ld e,a
        ld c,2
        call bdos
        pop af
        cp "q"
        jr nz,keys
        jp 0
text:   db 1Bh,"[2J","Type into me",0Dh,0Ah,"> ",0
