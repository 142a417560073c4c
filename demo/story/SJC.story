scene SJC "Prow Carving"
# Four carved rings on the prow, stuck until the hinge is oiled, turn until they line up; then
# they settle and the carving beneath shows the boathouse code.

object SJC_BACK 0 0 look=backdrop art="backdrop prow"
object SJC_WOODPUZZLEPIECE1 312 184 size=400x400 pivot=200,200 look=ring art=carvedring state=VISIBLE_ROTATE rot=40
object SJC_WOODPUZZLEPIECE2 362 234 size=300x300 pivot=150,150 look=ring art=carvedring state=VISIBLE_ROTATE rot=130
object SJC_WOODPUZZLEPIECE3 412 284 size=200x200 pivot=100,100 look=ring art=carvedring state=VISIBLE_ROTATE rot=250
object SJC_WOODPUZZLEPIECE4 462 334 size=100x100 pivot=50,50 look=ring art=carvedring state=VISIBLE_ROTATE rot=310
# Where the notches must meet.
object SJC_MARK 496 154 size=32x28 look=plaque text="▼" state=VISIBLE
object SJC_HINGE 100 300 size=80x80 look=hinge art=hinge state=ACTIVE_PUZZLE
fx SJC_ANI_STICK effect
# The puzzle's own settling effect; it reports its end to the scene.
fx SJC_ANI_FINAL_ROTATE runtime
addon RotatingDiscs
exit DOWN SJA

closeup SJC_DISCPUZZLE_COMPLETE
on DROP SJC_HINGE if "HELD == INV_OILCAN":
    use INV_OILCAN
    set SJC_HINGE VISIBLE
    for n in 1..4:
        set SJC_WOODPUZZLEPIECE{n} ACTIVE_ROTATE
    sound IDR_OGG_CREAK2
on CLICK SJC_HINGE: text "The hinge is rusted stiff."
on CUSTOM SJC_DISCPUZZLE_COMPLETE:
    done
    for n in 1..4:
        set SJC_WOODPUZZLEPIECE{n} VISIBLE_ROTATE
on ANIMATION_END SJC_ANI_FINAL_ROTATE: text "Carved beneath: 3 1 4."
