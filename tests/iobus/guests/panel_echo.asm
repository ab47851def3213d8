; Reads the switches of the input panel on port 80h, prints them as a character through
; the CP/M call, and shows the byte plus one on the output panel of port 81h.
        org 100h
        in a,(80h)
        ld b,a
        ld e,a
        ld c,2
        call 5
        ld a,b
        inc a
        out (81h),a
        jp 0
