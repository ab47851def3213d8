; Code, an RST with parameter bytes, and a data table.
        org 100h
start:  rst 18h
        db 1,2
        ld a,(table)
        jp 0
table:  db 'ABCDEFGH'
        dw 1234h,5678h
