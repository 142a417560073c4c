scene SYD "Newspaper"
# The logic grid printed in an old newspaper, read beside a letter that explains it.

object SYD_BACK 0 0 look=backdrop art="backdrop newsdesk"
object SYD_LETTER 60 120 size=300x420 look=letter state=VISIBLE text="The clock game\nAnn, Ben and Cat each wound\none clock, in one room, at one hour.\nCat's clock has no hands.\nThe sundial stood in the gallery at 7.\nBen's clock struck 9.\nAnn never carried the pendulum.\nThe watch was not in the library.\nS sundial, W watch, P pendulum\nH hall, L library, G gallery"
object SYD_NEWSPAPER 400 200 size=260x240 look=newspaper text="" state=VISIBLE
# The grid printed in the newspaper, its headings beside it: the nine cells of a block pair
# three of one kind with three of another.
object SYD_GRID 402 234 size=200x200 look=grid pattern=-SWPHLG789/A........./B........./C........./7....../8....../9....../H.../L.../G... colour="#f6f0e0:#302820" state=VISIBLE
object SYD_PAINT 820 560 size=60x80 look=paintyellow state=INVISIBLE
addon SmallLogic
point SYD_POINT_GRID 422 254
picture SYD_REDX 18x18 look=puzzle label=cross
picture SYD_GREENCHECK 18x18 look=puzzle label=tick
string STR_PUZZLE_HELP "Mark each cell with a check or a cross: one check in every row and column of a block."
for k in 0..9:
    flag SYD_0{k}
for k in 10..26:
    flag SYD_{k}
exit DOWN OSB

closeup SYD_LOGICPUZZLE_COMPLETED
on CUSTOM SYD_LOGICPUZZLE_COMPLETED:
    done
    set SYD_PAINT ACTIVE
reward SYD_PAINT INV_YELLOWPAINT
