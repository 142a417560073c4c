scene PCC "Block Tray"
# Thirteen blocks fill the 9 x 5 tray at (295, 250) exactly; under them, the pocket watch.

object PCC_BACK 0 0 look=backdrop
for n in 1..13:
    object PCC_BOX{n} {40 + 70 * ((n - 1) % 7)} {560 + 90 * ((n - 1) / 7)} look=block state=ACTIVE_POSITION
    flag PCC_PIECE{n}_LOCKED state=FALSE
object PCC_WATCH 470 330 size=80x80 look=watch state=INVISIBLE
addon Phit
exit DOWN PAB

closeup PCC_PHITPUZZLE_COMPLETED
on CUSTOM PCC_PHITPUZZLE_COMPLETED:
    done
    for n in 1..13:
        set PCC_BOX{n} VISIBLE_POSITION
    set PCC_WATCH ACTIVE
reward PCC_WATCH INV_POCKETWATCH
