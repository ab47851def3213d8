; Code with labels, word and byte operands and an index displacement for the symbol passes.
        org 100h
start:  ld hl,table
        ld b,4
loop:   ld a,(ix+3)
        out (10h),a
        call sub
        djnz loop
        jp 0
sub:    ld (store),a
        ret
table:  db 1,2,3,4
store:  db 0
