scene TSB "Marble Planter"
# The divide puzzle: four straight handles on a ring, each of two halves turned about the ring's
# centre, must part the eleven marbles so that each lies alone. The plate is 526, 361, radius 209.

object TSB_BACK 0 0 look=backdrop art="backdrop planter"
# The plate and its eleven marbles.
object TSB_PLATE 317 152 size=418x418 look=plate art=planter state=VISIBLE
object TSB_MARBLES 317 152 size=418x418 look=marbles art=marbles state=VISIBLE figure="64,100,18.5 189,258,18.5 89,312,21 210,81,28 395,198,17.5 197,383,18 337,138,26.5 182,193,20.5 293,294,29 250,198,15.5 62,222,26.5"
object TSB_HANDLE1a 508 134 size=36x36 pivot=18,227 look=knob art=knob state=ACTIVE_ROTATE rot=45
object TSB_HANDLE2a 508 134 size=36x36 pivot=18,227 look=knob art=knob state=ACTIVE_ROTATE rot=100
object TSB_HANDLE3a 508 134 size=36x36 pivot=18,227 look=knob art=knob state=ACTIVE_ROTATE rot=160
object TSB_HANDLE4a 508 134 size=36x36 pivot=18,227 look=knob art=knob state=ACTIVE_ROTATE rot=200
object TSB_HANDLE1b 508 134 size=36x36 pivot=18,227 look=knob art=knob state=ACTIVE_ROTATE rot=135
object TSB_HANDLE2b 508 134 size=36x36 pivot=18,227 look=knob art=knob state=ACTIVE_ROTATE rot=225
object TSB_HANDLE3b 508 134 size=36x36 pivot=18,227 look=knob art=knob state=ACTIVE_ROTATE rot=270
object TSB_HANDLE4b 508 134 size=36x36 pivot=18,227 look=knob art=knob state=ACTIVE_ROTATE rot=340
object TSB_PAINT 840 560 size=60x80 look=paintred state=INVISIBLE
addon DividePuzzle
picture TSB_MARBLECHECK 20x20 look=puzzle label=tick
picture TSB_MARBLEX 34x26 look=puzzle label=cross
string STR_PUZZLE_HELP "Turn the handles until every marble lies alone in its own part of the planter."
exit DOWN OSA

closeup TSB_DIVIDEPUZZLE_COMPLETED
for n in 1..4:
    on POSITION TSB_HANDLE{n}a: sound IDR_OGG_GEAR_MOVEMENT
    on POSITION TSB_HANDLE{n}b: sound IDR_OGG_GEAR_MOVEMENT
on CUSTOM TSB_DIVIDEPUZZLE_COMPLETED:
    done
    for n in 1..4:
        set TSB_HANDLE{n}a VISIBLE_ROTATE
        set TSB_HANDLE{n}b VISIBLE_ROTATE
    set TSB_PAINT ACTIVE
reward TSB_PAINT INV_REDPAINT
