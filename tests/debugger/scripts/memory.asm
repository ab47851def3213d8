; A little code and a table of text to list, dump and edit.
        org 100h
start:  ld hl,text
        ld de,2000h
        ld bc,16
        ldir
        jp 0
text:   db 'Hello, world!',0dh,0ah,'$'
        db 1,2,3,4,5,6,7,8
