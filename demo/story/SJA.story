scene SJA "Boathouse"
# The locker's keypad turns only once the prow's discs are solved, whose carving shows the code;
# the bell rope calls the ferry back to the conservatory for a token.

object SJA_BACK 0 0 look=backdrop palette="#6a5440"
object SJA_KEYPAD 640 300 size=80x120 look=padlock state=ACTIVE_ZOOM
popup SJA_PAD vert at=150,140:
    object SJA_PADBACK 150 140 size=266x500 look=zoom text="" state=VISIBLE
    for n in 1..3:
        object SJA_PADDIAL{n}B {214 + 38 * (n - 1)} 439 size=40x40 mask state=ACTIVE_POINT
object SJA_LOCKER 760 260 size=140x260 look=locker state=INVISIBLE
object SJA_BELLROPE 60 80 size=40x300 look=bellrope state=ACTIVE_PUZZLE
object SJA_POSTCARD 480 560 size=50x35 look=photocard state=ACTIVE
object SJA_TIDETABLE 300 200 size=80x100 look=leaflet state=ACTIVE
addon CombinationLockSJA
string SJA_STRING_COMBINATION_LOCK_HELP "Click a dial to turn it on by one. The code is carved somewhere near the water."

# A solved close-up is still a way in, but sparkles no more.
exit PUZZLE SJC rect=420,360,600,520 if "SJC_DISCPUZZLE_COMPLETE != TRUE"
exit ZOOM SJC rect=420,360,600,520 if "SJC_DISCPUZZLE_COMPLETE == TRUE"
exit ZOOM GTD rect=260,520,380,620
hog SJB rect=860,520,1000,660 if "SJB_SOLVED < 1"

flag SJA_LASTDIAL
flag SJA_FERRY_PAID
opener SJA_KEYPAD SJA_PAD
# The skip waits, as the dials do, for the carving that gives the code.
on CLICK SJA_KEYPAD if "SJA_COMBINATION_LOCK_COMPLETED != TRUE and SJC_DISCPUZZLE_COMPLETE == TRUE": skip on
for n in 1..3:
    on CLICK SJA_PADDIAL{n}B if "SJC_DISCPUZZLE_COMPLETE != TRUE": text "The dials will not turn."
    on CUSTOM SJA_ROTATE_{n}: set SJA_LASTDIAL COUNTER_{n}
on CUSTOM SJA_COMBINATION_LOCK_COMPLETED:
    done
    closezoom
    timer SJA_TMR_LOCKER 1200
# A skip dials the code itself.
for n in 1..3:
    flag SJA_PADDIALVALUE{n}
on SKIP SJA:
    once SJA_COMBINATION_LOCK_COMPLETED
    set SJA_PADDIALVALUE1 COUNTER_3
    set SJA_PADDIALVALUE2 COUNTER_1
    set SJA_PADDIALVALUE3 COUNTER_4
    closezoom
    timer SJA_TMR_LOCKER 1200
on TIMER_END SJA_TMR_LOCKER: set SJA_LOCKER ACTIVE; sound IDR_OGG_CREAK1
on DROP SJA_BELLROPE if "HELD == INV_FERRYTOKEN": use INV_FERRYTOKEN; set SJA_FERRY_PAID TRUE; jump "Data\QuickJumpOSA.xml"
on CLICK SJA_BELLROPE: if "SJA_FERRY_PAID == TRUE": jump "Data\QuickJumpOSA.xml" | else: text "The ferryman wants a token."
reward SJA_LOCKER INV_PENDULUMCLOCK
journal postcard POSTCARD_SJ SJA_POSTCARD
journal brochure BROCHURE_SJ SJA_TIDETABLE
