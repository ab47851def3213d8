; The five timers of the 16/64FDC in the 8 us unit, the timer sources unmasked, the main
; line halted between interrupts. The handler reads the vector (which acknowledges the
; timer it names), logs it with the count of interrupts, and programs timers 1 and 2 anew
; in turn in its own handler.
        org 100h
        ld sp,0F000h
        ld a,0C3h
        ld (38h),a
        ld hl,isr
        ld (39h),hl
        ld ix,4000h
        im 1
        ld a,18h                ; interrupts on, the 8 us unit
        out (18),a
        ld a,0CBh               ; the five timer sources
        out (19),a
        ld a,3
        out (21),a
        out (22),a
        ld a,7
        out (23),a
        ld a,1
        out (24),a
        ld a,11
        out (25),a
        ld hl,0
        ld c,0
        ei
idle:   halt
        inc hl
        jr idle

isr:    push af
        in a,(19)               ; the vector
        ld (ix+0),a
        ld (ix+1),l
        ld (ix+2),c
        inc ix
        inc ix
        inc ix
        inc c
        ld a,c
        and 3
        inc a
        bit 0,c
        jr z,isr1
        out (21),a
        jr isr2
isr1:   out (22),a
isr2:   pop af
        ei
        reti
