; Timers 1 and 2 of the native port map. Under interrupts the handler logs the count and
; both fire counts, acknowledges both timers, programs timer 1 anew in its own handler
; every fourth time and stops timer 2 the tenth time; from the 24th interrupt on the main
; line halts between them; from the 40th it polls timer 1's fire count under DI and logs
; the count and the status each time the fire count moves.
        org 100h
        ld sp,0F000h
        ld a,0C3h               ; JP isr at 0038h
        ld (38h),a
        ld hl,isr
        ld (39h),hl
        ld ix,4000h             ; the log
        im 1
        ld a,50                 ; timer 1: 50 us, periodic, counting T-states, stub on
        out (0BEh),a
        xor a
        out (0BFh),a
        ld a,87h
        out (0BCh),a
        ld a,73                 ; timer 2: 73 us
        out (92h),a
        xor a
        out (93h),a
        ld a,87h
        out (90h),a
        ld hl,0
        ld c,0                  ; interrupts taken
        ei
count:  inc hl
        ld a,c
        cp 24
        jr c,count
idle:   halt
        inc hl
        ld a,c
        cp 40
        jr c,idle
        di
        ld b,0
poll:   inc hl
        in a,(0BEh)             ; timer 1's fire count, low byte
        cp b
        jr z,poll
        ld b,a
        ld (ix+0),l
        ld (ix+1),a
        in a,(0BCh)             ; its status, which acknowledges it
        ld (ix+2),a
        inc ix
        inc ix
        inc ix
        jr poll

isr:    push af
        push de
        ld (ix+0),l
        ld (ix+1),h
        in a,(0BEh)
        ld (ix+2),a
        in a,(92h)
        ld (ix+3),a
        in a,(0BCh)
        ld (ix+4),a
        in a,(90h)
        ld (ix+5),a
        ld de,6
        add ix,de
        inc c
        ld a,c
        and 3
        jr nz,isr1
        ld a,c                  ; timer 1 again, at 30 + c us
        add a,30
        out (0BEh),a
        ld a,87h
        out (0BCh),a
isr1:   ld a,c
        cp 10
        jr nz,isr2
        xor a                   ; timer 2 stops
        out (90h),a
isr2:   pop de
        pop af
        ei
        reti
