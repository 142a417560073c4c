scene PCC "Block Tray"
# Thirteen blocks fill the 9 x 5 tray at (295, 250) exactly; under them, the pocket watch.

object PCC_BACK 0 0 look=backdrop
# The pieces wait beside the tray; each picture is 50 px a cell plus 14, as the puzzle draws it.
object PCC_BOX1 20 20 size=114x100 look=block state=ACTIVE_POSITION
object PCC_BOX2 150 20 size=114x150 look=block state=ACTIVE_POSITION
object PCC_BOX3 20 190 size=164x50 look=block state=ACTIVE_POSITION
object PCC_BOX4 200 190 size=64x50 look=block state=ACTIVE_POSITION
object PCC_BOX5 20 260 size=64x100 look=block state=ACTIVE_POSITION
object PCC_BOX6 100 260 size=64x50 look=block state=ACTIVE_POSITION
object PCC_BOX7 170 260 size=114x150 look=block state=ACTIVE_POSITION
object PCC_BOX8 770 20 size=114x100 look=block state=ACTIVE_POSITION
object PCC_BOX9 770 140 size=164x50 look=block state=ACTIVE_POSITION
object PCC_BOX10 770 210 size=114x50 look=block state=ACTIVE_POSITION
object PCC_BOX11 900 210 size=64x100 look=block state=ACTIVE_POSITION
object PCC_BOX12 770 330 size=114x150 look=block state=ACTIVE_POSITION
object PCC_BOX13 20 440 size=164x100 look=block state=ACTIVE_POSITION
for n in 1..13:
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
