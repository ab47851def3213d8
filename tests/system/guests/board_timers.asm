; The five timers of a board whose ports from the one in B on are laid out as the TUART's
; channels and the 16/64FDC lay them out (B+2 command, B+3 mask and vector, B+5 to B+9
; timers 1 to 5): B = 32 for the TUART's channel A, 128 for its channel B, 16 for the
; 16/64FDC. The timers count in the 64 us unit, their five sources unmasked. The handler
; reads the vector (which acknowledges the timer it names), logs it with the count, and
; programs that timer anew with an interval that changes with the count of interrupts.
; Then a pad of 0 to 3 RET C that are never taken (5 T-states each), as many as that
; count gives, moves where the main line's instructions end against the microsecond
; ticks: over the run each timer expires on the last T-state of an instruction, its
; request taken right there. From the 30th interrupt on the main line halts between them.
        org 100h
        ld sp,0F000h
        ld a,0C3h               ; JP isr at 0038h
        ld (38h),a
        ld hl,isr
        ld (39h),hl
        ld ix,4000h             ; the log
        im 1
        ld a,b
        ld (base),a
        add a,2
        ld c,a
        ld a,08h                ; command: interrupts on, the 64 us unit
        out (c),a
        inc c
        ld a,0CBh               ; mask: the five timer sources
        out (c),a
        inc c
        inc c
        ld a,9                  ; timers 1 to 5 at 9, 13, 17, 21 and 25 units
start:  out (c),a
        inc c
        add a,4
        cp 29
        jr c,start
        ld hl,0
        ei
count:  inc hl
        ld a,(ints)
        cp 30
        jr c,count
idle:   halt
        inc hl
        jr idle

isr:    push af
        push bc
        push de
        push hl
        ld a,(base)
        add a,3
        ld c,a
        in a,(c)                ; the vector, which acknowledges the timer it names
        ld (ix+0),a
        ld (ix+1),l
        inc ix
        inc ix
        sub 0C7h                ; the source's level: (vector - C7h) / 8
        rrca
        rrca
        rrca
        and 7
        ld e,a
        ld d,0
        ld hl,levels
        add hl,de
        ld a,(hl)               ; the timer's register, from the first port; 0: no timer
        or a
        jr z,pad
        ld hl,base
        add a,(hl)
        ld c,a
        ld a,(ints)             ; 12 to 43 units: 3 x the count, modulo 32, + 12
        ld b,a
        add a,a
        add a,b
        and 31
        add a,12
        out (c),a
pad:    ld hl,ints
        inc (hl)
        ld a,(hl)
        and 3                   ; clears carry: RET C is never taken
        ld e,a
        ld d,0
        ld hl,sled
        add hl,de
        jp (hl)
sled:   ret c
        ret c
        ret c
        pop hl
        pop de
        pop bc
        pop af
        ei
        reti

base:   db 0                    ; the first port
ints:   db 0                    ; interrupts taken, modulo 256
; Per level (vectors C7h, CFh, ... FFh): the register of the timer the vector names, from
; the first port (timer n at n + 4), 0 where the level is no timer.
levels: db 5, 6, 0, 7, 0, 0, 8, 9
