; Writes a mix of ANSI sequences and the built-in table's codes to device 3, then ends.
data:   equ 2Ch
status: equ 2Dh

        org 100h
        ld hl,text
        ld bc,textend-text
send:   in a,(status)
        and 01h
        jr z,send
        ld a,(hl)
        out (data),a
        inc hl
        dec bc
        ld a,b
        or c
        jr nz,send
        jp 0

text:   db 1Bh,"[2J"                    ; clear, home
        db "Line one",0Dh,0Ah
        db 1Bh,"[1;31m","red",1Bh,"[0m"  ; bright red word
        db 1Bh,"[5;10H","at 5,10"        ; line 5, column 10 (1-based)
        db "~",11h,2,7,"binary goto"    ; lead-in DC1 column 2 line 7
        db 1Bh,"[3;1H","abcdefgh"
        db 1Bh,"[3;3H",1Bh,"[2P"         ; delete two characters at column 3
        db 1Bh,"[2@"                     ; insert two blanks
        db "~",1Fh,"HI","~",19h,"lo"    ; text high, then low
        db 1Bh,"[12;1H",1Bh,"[s",1Bh,"[H",1Bh,"[u","back"
        db 1Bh,"[20;70H",1Bh,"[K"
        db 0Dh,0Ah,"tab",09h,"x"         ; TAB shows a blank in the built-in table
textend:
