; Keys by interrupt from the TTY window of device 0 (native map, ports 20h and 21h): writes
; "ready: " to the window, turns the device's receive interrupt on with control byte 01h
; (its I/O properties: RxFullEIMask 1, RxFullEIValue 1) and waits in HALT in interrupt
; mode 1. Only the handler at 38h reads the data port: it stores the key and writes it to
; the window in brackets, so a key that shows as "[k]" came through the interrupt.
data:    equ 20h
control: equ 21h

        org 100h
        di
        ld sp,0
        ld hl,handler
        ld de,38h
        ld bc,handlerEnd-handler
        ldir
        ld hl,text
print:  ld a,(hl)
        or a
        jr z,armed
        out (data),a
        inc hl
        jr print
armed:  ld a,01h
        out (control),a
        im 1
        ei
idle:   halt
        jr idle

; Copied to 38h.
handler:
        push af
        in a,(data)
        ld (key),a
        ld a,"["
        out (data),a
        ld a,(key)
        out (data),a
        ld a,"]"
        out (data),a
        pop af
        ei
        reti
handlerEnd:

key:    db 0
text:   db "ready: ",0
