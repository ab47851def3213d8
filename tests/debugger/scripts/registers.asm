; Gives every register a value of its own, then stops at "stop" (the script's breakpoint).
        org 100h
start:  ld sp,8000h
        ld bc,1234h
        ld de,5678h
        ld hl,9abch
        exx
        ld bc,0fedch
        ld de,0ba98h
        ld hl,7654h
        exx
        ld ix,1111h
        ld iy,2222h
        ld a,55h
        scf
        ex af,af'
        ld a,0aah
        or a
stop:   nop
        jp stop
