; Writes the bytes 00h to FFh to device 4 (native map: data 30h, status 31h) again and
; again, each once the device is ready for output.
        org 100h
        ld c,0
ready:  in a,(31h)
        and 01h
        jr z,ready
        ld a,c
        out (30h),a
        inc c
        jr ready
