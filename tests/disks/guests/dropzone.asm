; Reads the drop zone and the download file through the native ports and copies the first
; dropped file to the upload file. Prints, through the CP/M console (BDOS 2):
;   count, "|", the guest name of file 1, "|", its four size bytes, end test before,
;   ":", the bytes copied (low byte of the count), the byte past the end, end test after,
;   ":", download bytes 1, 2, after FEh the 3rd, after FFh the 1st again, "|", the count
;   after OUT 80h,0. Numbers as two hex digits.
bdos:   equ 5

        org 100h
        in a,(80h)
        call hex
        call bar
        ld a,1
        out (80h),a
name:   in a,(83h)
        or a
        jr z,named
        call char
        jr name
named:  call bar
        in a,(84h)
        call hex
        in a,(85h)
        call hex
        in a,(86h)
        call hex
        in a,(87h)
        call hex
        in a,(88h)
        call hex
        ld a,':'
        call char
        ld b,0                  ; bytes copied, low byte
copy:   in a,(89h)
        ld c,a
        in a,(88h)
        or a
        jr nz,ended
        ld a,c
        out (0A2h),a
        inc b
        jr copy
ended:  push af
        ld a,b
        call hex
        ld a,c
        call hex
        pop af
        call hex
        ld a,':'
        call char
        in a,(0A0h)
        call hex
        in a,(0A0h)
        call hex
        ld a,0FEh
        out (0A1h),a
        in a,(0A0h)
        call hex
        ld a,0FFh
        out (0A1h),a
        in a,(0A0h)
        call hex
        call bar
        xor a
        out (80h),a
        in a,(80h)
        call hex
        jp 0

bar:    ld a,'|'
char:   push bc
        ld e,a
        ld c,2
        call bdos
        pop bc
        ret

hex:    push af
        rrca
        rrca
        rrca
        rrca
        call digit
        pop af
digit:  and 0Fh
        add a,'0'
        cp '9'+1
        jr c,char
        add a,7
        jr char
