; Patterns to search for: two texts, a byte pair with wildcards and a binary pattern.
        org 100h
        jp 0
        db 'Test it'
        db 14h,0d0h,'Text it',0
        db 'Tent it',0
        db 24h,0f0h,'Tost it',0
        db 0aah,55h,0aah
