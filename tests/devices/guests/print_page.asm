; Prints a short page on the printer of device 4 (data 30h, status 31h): a plain line,
; a bold word, a red word, then ends.
data:   equ 30h
status: equ 31h

        org 100h
        ld hl,text
next:   ld a,(hl)
        or a
        jr z,done
wait:   in a,(status)
        and 01h
        jr z,wait
        ld a,(hl)
        out (data),a
        inc hl
        jr next
done:   jp 0
text:   db 'Plain line',13,10
        db 27,2,'Bold',27,3,' and ',27,'4','Red',13,10,0
