scene SPD "Seal Board"
# Five seals on a 5 x 5 board of 64 px cells at (352, 184), none in line with another: the five
# queens. A placed seal gets a green border, a red one while it stands in line with another.

object SPD_BACK 0 0 look=backdrop art="backdrop sealdesk"
# The board the seals go on.
object SPD_BOARD 352 184 size=320x320 look=board pattern=X.X.X/.X.X./X.X.X/.X.X./X.X.X colour="#e8dcc0:#8a6a4a" state=VISIBLE
for n in 1..5:
    object SPD_STAMP0{n} 760 {100 + 100 * (n - 1)} size=56x56 look=seal art=seal state=ACTIVE_POSITION
object SPD_GREENBORDER 0 0 size=64x64 look=border colour=green puzzle
object SPD_REDBORDER 0 0 size=64x64 look=border colour=red puzzle
object SPD_STAMPSHADOW 0 0 size=56x56 look=shade puzzle
object SPD_KEY 420 600 size=60x40 look=smallkey state=INVISIBLE
addon NQueens
rect SPD_RECT_GRID 352 184 672 504
point SPD_POINT_STAMP_OFFSET 4 4
point SPD_POINT_BORDER_OFFSET 0 0
point SPD_POINT_SHADOW_OFFSET 6 6
string STR_PUZZLE_HELP "Place the five seals on the board so that no two share a row, a column or a diagonal."
exit DOWN PAB

closeup SPD_NQUEENSPUZZLE_COMPLETED
on CUSTOM SPD_NQUEENSPUZZLE_COMPLETED:
    done
    for n in 1..5:
        set SPD_STAMP0{n} VISIBLE_POSITION
    set SPD_KEY ACTIVE
reward SPD_KEY INV_BOXKEY
