; The five timers of the TUART's channel A in the 8 us unit, all sources of the timers
; unmasked. The handler reads the vector (which acknowledges the timer it names), logs it
; with the count, and programs timer 1 anew in its own handler; from the 30th interrupt on
; the main line halts between them.
        org 100h
        ld sp,0F000h
        ld a,0C3h
        ld (38h),a
        ld hl,isr
        ld (39h),hl
        ld ix,4000h
        im 1
        ld a,18h                ; interrupts on, the 8 us unit
        out (34),a
        ld a,0CBh               ; the five timer sources
        out (35),a
        ld a,5                  ; timers 1 and 2 at 40 us, 3 at 16 us, 4 at 72 us, 5 at 8 us
        out (37),a
        out (38),a
        ld a,2
        out (39),a
        ld a,9
        out (40),a
        ld a,1
        out (41),a
        ld hl,0
        ld c,0
        ei
count:  inc hl
        ld a,c
        cp 30
        jr c,count
idle:   halt
        inc hl
        jr idle

isr:    push af
        in a,(35)               ; the vector
        ld (ix+0),a
        ld (ix+1),l
        inc ix
        inc ix
        inc c
        ld a,c
        and 7
        inc a
        out (37),a              ; timer 1 again
        pop af
        ei
        reti
