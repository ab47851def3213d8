; Counts its passes: the NMI and RST tests start it at 0008h, 0066h or 0080h, from where
; NOPs lead here.
        org 100h
start:  ld a,(2000h)
        inc a
        ld (2000h),a
        out (10h),a
        jp 0
