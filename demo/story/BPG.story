scene BPG "Clock Gallery"
# The Heartwood Clock and its cabinet of six drawers, one for each lost clock. With every clock in
# place the clock's face opens for its heart gear and its winding key: the finale.

object BPG_BACK 0 0 look=backdrop palette="#4a5a44"
object BPD_TABLEZOOM_MASK 120 480 size=200x120 mask state=ACTIVE_ZOOM
object BPG_PAINTING 60 80 size=160x120 look=painting state=ACTIVE
object BPG_GUIDE 860 560 size=70x50 look=leaflet state=ACTIVE
object BPG_HEARTWOOD 676 152 size=180x180 look=dial state=INVISIBLE
object BPG_DRAWERPUZZLE_MASK 380 300 size=300x340 mask state=ACTIVE_PUZZLE
# The cabinet: shown once the puzzle starts, its drawers nested in it.
object BPG_DRW 380 300 size=300x340 look=cabinet text="" state=INVISIBLE:
    for n in 1..6:
        # The closed drawer's front, numbered: the oldest clock goes in the first.
        object BPG_DRWFRONT{n} {390 + 145 * ((n - 1) % 2)} {310 + 110 * ((n - 1) / 2)} size=140x100 look=drawer text={n} colour="#7a5030" state=VISIBLE
        object BPG_DRWDRAWER{n}_MASK {390 + 145 * ((n - 1) % 2)} {310 + 110 * ((n - 1) / 2)} size=140x100 mask state=ACTIVE_POINT
        object BPG_DRWOPENDRAWER{n} {390 + 145 * ((n - 1) % 2)} {320 + 110 * ((n - 1) / 2)} size=140x110 look=opendrawer state=INVISIBLE
        object BPG_DRWSUNDIALPLACED{n} {420 + 145 * ((n - 1) % 2)} {340 + 110 * ((n - 1) / 2)} size=70x60 look=sundial state=INVISIBLE
        object BPG_DRWHOURGLASSPLACED{n} {420 + 145 * ((n - 1) % 2)} {340 + 110 * ((n - 1) / 2)} size=70x60 look=hourglass state=INVISIBLE
        object BPG_DRWPOCKETWATCHPLACED{n} {420 + 145 * ((n - 1) % 2)} {340 + 110 * ((n - 1) / 2)} size=70x60 look=watch state=INVISIBLE
        object BPG_DRWPENDULUMCLOCKPLACED{n} {420 + 145 * ((n - 1) % 2)} {340 + 110 * ((n - 1) / 2)} size=70x60 look=pendulum state=INVISIBLE
        object BPG_DRWELECTROMECHANICALCLOCKPLACED{n} {420 + 145 * ((n - 1) % 2)} {340 + 110 * ((n - 1) / 2)} size=70x60 look=gears state=INVISIBLE
        object BPG_DRWDIGITALCLOCKPLACED{n} {420 + 145 * ((n - 1) % 2)} {340 + 110 * ((n - 1) / 2)} size=70x60 look=digits state=INVISIBLE
    object BPG_DRWDRAWER1COVER 390 380 size=140x40 look=drawercover state=INVISIBLE
    object BPG_DRWDRAWER2COVER 535 380 size=140x40 look=drawercover state=INVISIBLE
    object BPG_DRWDRAWER3COVER1 390 490 size=70x40 look=drawercover state=INVISIBLE
    object BPG_DRWDRAWER3COVER2 460 490 size=70x40 look=drawercover state=INVISIBLE
    object BPG_DRWDRAWER4COVER1 535 490 size=70x40 look=drawercover state=INVISIBLE
    object BPG_DRWDRAWER4COVER2 605 490 size=70x40 look=drawercover state=INVISIBLE
    object BPG_DRWDRAWER5COVER 390 600 size=140x40 look=drawercover state=INVISIBLE
    object BPG_DRWDRAWER6COVER 535 600 size=140x40 look=drawercover state=INVISIBLE
# The table's sketch lies over the cabinet while it shows, so that a click on it closes it.
object BPG_SKETCH 312 184 size=400x400 look=sketch pattern=.X..X/XXX../XX.../.XXXX/X.X.. colour="#f0ece0:#202020" state=INVISIBLE
fx BPG_MOVIE_FINALE movie file=Heartwood.ivf at=192,144
addon ClockDrawers
string BPG_STRING_PUZZLE_HELP "Click a drawer to open it and drop each clock into its own drawer, oldest first."

exit DOWN BMB rect=380,640,644,768
# A solved close-up is still a way in, but sparkles no more.
exit PUZZLE BPI rect=860,200,1000,380 if "BPJ_STARPATHPUZZLE_COMPLETED == TRUE and BPI_SAFECRACKERPUZZLE_COMPLETE != TRUE"
exit ZOOM BPI rect=860,200,1000,380 if "BPJ_STARPATHPUZZLE_COMPLETED == TRUE and BPI_SAFECRACKERPUZZLE_COMPLETE == TRUE"
exit ZOOM BPJ rect=604,72,820,138
exit ZOOM SPE rect=720,380,840,520
hog BPE rect=20,620,200,740 if "BPE_SOLVED < 1"

flag WAE_GOAL_FIND_STOPS
flag BPG_GOAL_DRAWERS
flag BPG_GEAR_IN
on ENTER_SCREEN BPG:
    once WAE_GOAL_FIND_STOPS
    text "Six clocks are missing from the cabinet."
on CLICK BPD_TABLEZOOM_MASK: set BPG_SKETCH ACTIVE; set BPD_TABLEZOOM_MASK INVISIBLE; clue IMG_JOURNAL_CLUE_BP
on CLICK BPG_SKETCH: set BPG_SKETCH INVISIBLE
for n in 1..6:
    on DROP BPG_DRWDRAWER{n}_MASK: set BPG_DRAWERPUZZLE_MASK INVISIBLE
# The cabinet's skip waits for the six clocks, which the player brings from the whole house.
on ENTER_SCREEN BPG if "BPG_CLOCK_PUZZLE_COMPLETED != TRUE and (INV_SUNDIAL == INVENTORY or INV_SUNDIAL == UTILIZED) and (INV_HOURGLASS == INVENTORY or INV_HOURGLASS == UTILIZED) and (INV_POCKETWATCH == INVENTORY or INV_POCKETWATCH == UTILIZED) and (INV_PENDULUMCLOCK == INVENTORY or INV_PENDULUMCLOCK == UTILIZED) and (INV_MECHANICALCLOCK == INVENTORY or INV_MECHANICALCLOCK == UTILIZED) and (INV_DIGITALCLOCK == INVENTORY or INV_DIGITALCLOCK == UTILIZED)": skip on
on CUSTOM BPG_CLOCK_PUZZLE_COMPLETED:
    done
    set BPG_HEARTWOOD ACTIVE_PUZZLE
    sound IDR_OGG_CHIMES
# A skip lays every clock in its own drawer.
on SKIP BPG:
    once BPG_CLOCK_PUZZLE_COMPLETED
    set BPG_DRWSUNDIALPLACED1 VISIBLE
    set BPG_DRWHOURGLASSPLACED2 VISIBLE
    set BPG_DRWPOCKETWATCHPLACED3 VISIBLE
    set BPG_DRWPENDULUMCLOCKPLACED4 VISIBLE
    set BPG_DRWELECTROMECHANICALCLOCKPLACED5 VISIBLE
    set BPG_DRWDIGITALCLOCKPLACED6 VISIBLE
    for n in 1..6:
        set BPG_DRWDRAWER{n}_MASK INVISIBLE
    set INV_SUNDIAL UTILIZED
    set INV_HOURGLASS UTILIZED
    set INV_POCKETWATCH UTILIZED
    set INV_PENDULUMCLOCK UTILIZED
    set INV_MECHANICALCLOCK UTILIZED
    set INV_DIGITALCLOCK UTILIZED
    set BPG_DRAWERPUZZLE_MASK INVISIBLE
    set BPG_DRW VISIBLE
    set BPG_HEARTWOOD ACTIVE_PUZZLE
    sound IDR_OGG_CHIMES
on CLICK BPG_HEARTWOOD: text "The Heartwood Clock stands still."
on DROP BPG_HEARTWOOD:
    if "HELD == INV_HEARTGEAR":
        use INV_HEARTGEAR
        set BPG_GEAR_IN TRUE
        text "The heart gear fits."
    elif "HELD == INV_WINDINGKEY and BPG_GEAR_IN == TRUE":
        use INV_WINDINGKEY
        movie BPG_MOVIE_FINALE notify mustfinish
    elif "HELD == INV_WINDINGKEY":
        text "Not without its heart."
        keep
on MOVIE_END BPG_MOVIE_FINALE: gameover
journal painting IMG_JOURNAL_PAINTING_BPC BPG_PAINTING
journal brochure BROCHURE_BP1 BPG_GUIDE
