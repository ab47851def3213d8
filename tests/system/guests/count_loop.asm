; A count in HL beside timers the test programs. With interrupts: the handler logs the
; count; from the 50th interrupt on the main line halts between them. With B = 0 at the
; start the guest keeps interrupts off and counts for ever.
        org 100h
        ld sp,0F000h
        ld a,0C3h
        ld (38h),a
        ld hl,isr
        ld (39h),hl
        ld ix,4000h
        im 1
        ld hl,0
        ld c,0
        ld a,b
        or a
        jr z,quiet
        ei
count:  inc hl
        ld a,c
        cp 50
        jr c,count
idle:   halt
        inc hl
        jr idle
quiet:  di
quiet1: inc hl
        jr quiet1

isr:    ld (ix+0),l
        ld (ix+1),h
        inc ix
        inc ix
        inc c
        ei
        ret
