scene BMG "Floor Mosaic"
# The scarab puzzle under the trapdoor: four turntables turn their scarabs until every marker
# around the board counts the scarabs that point at it.

object BMG_BACK 0 0 look=backdrop
for n in 1..4:
    object BMG_SQUARE0{n}_MASK {352 + 80 * ((n * 3) % 4)} {224 + 80 * ((n + 1) % 4)} size=80x80 mask state=ACTIVE_POINT
# The scarab pictures by direction; the puzzle draws the four turntables with them.
for n in 1..8:
    object BMG_SCARAB0{n} {352 + 80 * ((n - 1) % 4)} {224 + 80 * ((n - 1) / 4)} size=80x80 look=scarab puzzle
for n in 2..9:
    object BMG_GLOW0{n} {300 + 50 * n} 160 size=40x40 look=glow state=INVISIBLE
object BMG_INSCRIPTION 360 60 size=300x60 look=plaque state=ACTIVE_INFO
object BMG_COMPARTMENT 700 600 size=120x80 look=compartment state=INVISIBLE
addon ScarabPuzzle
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
