scene BMG "Floor Mosaic"
# The scarab puzzle under the trapdoor: four turntables turn their scarabs until every marker
# around the board counts the scarabs that point at it.

object BMG_BACK 0 0 look=backdrop art="backdrop mosaic"
# The turntables (u, v) = (3, 0), (1, 1), (2, 2), (0, 3), squares of 80 from 352, 224.
object BMG_SQUARE01_MASK 592 224 size=80x80 mask state=ACTIVE_POINT
object BMG_SQUARE02_MASK 432 304 size=80x80 mask state=ACTIVE_POINT
object BMG_SQUARE03_MASK 512 384 size=80x80 mask state=ACTIVE_POINT
object BMG_SQUARE04_MASK 352 464 size=80x80 mask state=ACTIVE_POINT
# The scarab pictures by direction, round as the turntables are; each turntable is drawn over its own one.
object BMG_SCARAB01 592 224 size=80x80 look=dial art=turntable text="↗" puzzle
object BMG_SCARAB02 512 384 size=80x80 look=dial art=turntable text="↓" puzzle
object BMG_SCARAB03 592 224 size=80x80 look=dial art=turntable text="↙" puzzle
object BMG_SCARAB04 592 224 size=80x80 look=dial art=turntable text="→" puzzle
object BMG_SCARAB05 432 304 size=80x80 look=dial art=turntable text="↑" puzzle
object BMG_SCARAB06 352 464 size=80x80 look=dial art=turntable text="↖" puzzle
object BMG_SCARAB07 592 224 size=80x80 look=dial art=turntable text="←" puzzle
object BMG_SCARAB08 592 224 size=80x80 look=dial art=turntable text="↘" puzzle
# The twelve fixed scarabs.
object BMG_FIXED00 352 224 size=80x80 look=scarab art=scarab text="↓" state=VISIBLE
object BMG_FIXED01 352 304 size=80x80 look=scarab art=scarab text="↓" state=VISIBLE
object BMG_FIXED02 352 384 size=80x80 look=scarab art=scarab text="↘" state=VISIBLE
object BMG_FIXED10 432 224 size=80x80 look=scarab art=scarab text="↗" state=VISIBLE
object BMG_FIXED12 432 384 size=80x80 look=scarab art=scarab text="←" state=VISIBLE
object BMG_FIXED13 432 464 size=80x80 look=scarab art=scarab text="→" state=VISIBLE
object BMG_FIXED20 512 224 size=80x80 look=scarab art=scarab text="↖" state=VISIBLE
object BMG_FIXED21 512 304 size=80x80 look=scarab art=scarab text="↗" state=VISIBLE
object BMG_FIXED23 512 464 size=80x80 look=scarab art=scarab text="↑" state=VISIBLE
object BMG_FIXED31 592 304 size=80x80 look=scarab art=scarab text="↖" state=VISIBLE
object BMG_FIXED32 592 384 size=80x80 look=scarab art=scarab text="↘" state=VISIBLE
object BMG_FIXED33 592 464 size=80x80 look=scarab art=scarab text="↙" state=VISIBLE
# The markers around the board, each with its number over its glow.
object BMG_GLOW04 432 144 size=80x80 look=glow state=INVISIBLE
object BMG_MARKER04 447 159 size=50x50 look=plaque text="2" state=VISIBLE
object BMG_GLOW03 512 144 size=80x80 look=glow state=INVISIBLE
object BMG_MARKER03 527 159 size=50x50 look=plaque text="3" state=VISIBLE
object BMG_GLOW02 672 144 size=80x80 look=glow state=INVISIBLE
object BMG_MARKER02 687 159 size=50x50 look=plaque text="1" state=VISIBLE
object BMG_GLOW06 272 384 size=80x80 look=glow state=INVISIBLE
object BMG_MARKER06 287 399 size=50x50 look=plaque text="1" state=VISIBLE
object BMG_GLOW05 672 464 size=80x80 look=glow state=INVISIBLE
object BMG_MARKER05 687 479 size=50x50 look=plaque text="3" state=VISIBLE
object BMG_GLOW09 352 544 size=80x80 look=glow state=INVISIBLE
object BMG_MARKER09 367 559 size=50x50 look=plaque text="3" state=VISIBLE
object BMG_GLOW07 432 544 size=80x80 look=glow state=INVISIBLE
object BMG_MARKER07 447 559 size=50x50 look=plaque text="1" state=VISIBLE
object BMG_GLOW08 512 544 size=80x80 look=glow state=INVISIBLE
object BMG_MARKER08 527 559 size=50x50 look=plaque text="2" state=VISIBLE
object BMG_INSCRIPTION 360 60 size=300x60 look=plaque art=inscription state=ACTIVE_INFO
object BMG_COMPARTMENT 700 600 size=120x80 look=compartment art=compartment state=INVISIBLE
addon ScarabPuzzle
string STR_PUZZLE_HELP "Turn the four loose scarabs. Each number tells how many scarabs point at it, near or far."
exit DOWN BMB

closeup BMG_SCARABPUZZLE_COMPLETED
on CLICK BMG_INSCRIPTION: custom BMG_HINT_INSTRUCTIONS
on CUSTOM BMG_SCARABPUZZLE_COMPLETED:
    done
    for n in 1..4:
        set BMG_SQUARE0{n}_MASK INVISIBLE
    set BMG_COMPARTMENT ACTIVE
    sound IDR_OGG_GEAR_MOVEMENT
reward BMG_COMPARTMENT INV_SUNDIAL
