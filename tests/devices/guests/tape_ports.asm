; Under the real-hardware map: prints the cassette status (port 6) and two input bytes
; (ports 7 and 29) in hex, each followed by a blank, asks the tape to rewind (FFh to the
; ACR control, port 6), then ends.
        org 100h
        in a,(6)
        call hex
        in a,(7)
        call hex
        in a,(29)
        call hex
        ld a,0ffh
        out (6),a
        jp 0
hex:    push af
        rrca
        rrca
        rrca
        rrca
        call nib
        pop af
        call nib
        ld e,' '
        ld c,2
        jp 5
nib:    and 0fh
        add a,'0'
        cp '9'+1
        jr c,put
        add a,7
put:    ld e,a
        ld c,2
        jp 5
