scene SPD "Seal Board"
# Five seals on a 5 x 5 board, none in line with another: the five queens.

object SPD_BACK 0 0 look=backdrop
for n in 1..5:
    object SPD_STAMP0{n} {760 + 0 * n} {100 + 100 * (n - 1)} size=56x56 look=seal state=ACTIVE_POSITION
object SPD_GREENBORDER 0 0 size=64x64 look=border colour=green puzzle
object SPD_REDBORDER 0 0 size=64x64 look=border colour=red puzzle
object SPD_STAMPSHADOW 0 0 size=56x56 look=shadow puzzle
object SPD_KEY 420 600 size=60x40 look=smallkey state=INVISIBLE
addon NQueens
exit DOWN PAB

closeup SPD_NQUEENSPUZZLE_COMPLETED
on CUSTOM SPD_NQUEENSPUZZLE_COMPLETED:
    done
    for n in 1..5:
        set SPD_STAMP0{n} VISIBLE_POSITION
    set SPD_KEY ACTIVE
reward SPD_KEY INV_BOXKEY
