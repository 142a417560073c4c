scene BMH "Fuse Box"
# The wire puzzle: four fuses in the holder power the board; the wires are turned until the
# current runs from the bottom left to the top right. The lights of the house come on.

object BMH_BACK 0 0 look=backdrop art="backdrop fusebox"
object BMH_FUSEHOLDER 60 60 size=200x90 look=holder art=fuseholder state=ACTIVE_PUZZLE
for n in 1..4:
    object BMH_FUSE{n} {70 + 45 * (n - 1)} 70 size=40x70 look=fuse art=fuse state=INVISIBLE
object BMH_SWITCHOFF 880 80 size=80x120 look=switch art=switch state=ACTIVE
# Where the current comes in (left of the bottom left wire) and where it must reach.
object BMH_POWER 4 531 size=80x52 look=plaque art=power state=VISIBLE
object BMH_LAMP 826 203 size=80x52 look=plaque art=lamp state=VISIBLE
# The pieces the puzzle draws, straight and corner, with current (bright) and without.
object BMH_WIRENS 0 0 size=82x82 look=wire wire=NS colour="#f0c040" puzzle
object BMH_WIREEW 0 0 size=82x82 look=wire wire=EW colour="#f0c040" puzzle
object BMH_WIRENE 0 0 size=82x82 look=wire wire=NE colour="#f0c040" puzzle
object BMH_WIRESE 0 0 size=82x82 look=wire wire=SE colour="#f0c040" puzzle
object BMH_WIRESW 0 0 size=82x82 look=wire wire=SW colour="#f0c040" puzzle
object BMH_WIRENW 0 0 size=82x82 look=wire wire=NW colour="#f0c040" puzzle
object BMH_WIRENSWRONG 0 0 size=82x82 look=wire wire=NS colour="#5a5048" puzzle
object BMH_WIREEWWRONG 0 0 size=82x82 look=wire wire=EW colour="#5a5048" puzzle
object BMH_WIRENEWRONG 0 0 size=82x82 look=wire wire=NE colour="#5a5048" puzzle
object BMH_WIRESEWRONG 0 0 size=82x82 look=wire wire=SE colour="#5a5048" puzzle
object BMH_WIRESWWRONG 0 0 size=82x82 look=wire wire=SW colour="#5a5048" puzzle
object BMH_WIRENWWRONG 0 0 size=82x82 look=wire wire=NW colour="#5a5048" puzzle
addon WirePuzzle
string STR_PUZZLE_HELP "Four fuses power the board. Then turn the wires to lead the current to the lamp."
exit DOWN BMB

closeup BMH_WIREPUZZLE_COMPLETED
on DROP BMH_FUSEHOLDER if "HELD == INV_FUSE":
    if "BMH_FUSE1 != VISIBLE":
        set BMH_FUSE1 VISIBLE; use INV_FUSE; keep
    elif "BMH_FUSE2 != VISIBLE":
        set BMH_FUSE2 VISIBLE; use INV_FUSE; keep
    elif "BMH_FUSE3 != VISIBLE":
        set BMH_FUSE3 VISIBLE; use INV_FUSE; keep
    else:
        set BMH_FUSE4 VISIBLE; use INV_FUSE
on CLICK BMH_FUSEHOLDER if "BMH_FUSE4 != VISIBLE": text "Four fuses are missing."
on CLICK BMH_SWITCHOFF: sound IDR_OGG_GEAR_MOVEMENT
on EXIT_SCREEN BMH: sound IDR_OGG_DOOR2
on CUSTOM BMH_WIREPUZZLE_COMPLETED:
    done
    set BMH_FUSEHOLDER VISIBLE
    sound IDR_OGG_CHIMES
    text "The lights of the house come on."
