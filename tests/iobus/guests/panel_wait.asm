; Shows A5h on the output panel of port 10h, reads the input panel of port 11h (which
; holds the IN until the user releases it) and shows what it read on port 10h again.
        org 100h
        ld a,0A5h
        out (10h),a
        in a,(11h)
        out (10h),a
        jp 0
