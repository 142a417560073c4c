scene OSB "Library"
# The desk's three-tumbler lock shows its numbers only in the kettle's steam on the cold window;
# inside lies the scroll that the stone tablet needs. The reading nook is a hidden-object scene.

object OSB_BACK 0 0 look=backdrop palette="#5e4030"
object OSB_WINDOW 120 80 size=200x260 look=sashwindow state=ACTIVE
# The numbers the steam brings out on the glass: the lock's combination.
object OSB_STEAM787 150 140 size=140x80 look=plaque text="2 5 8" colour="#dfe6ea:#3a4a58" state=INVISIBLE
object OSB_DESK 520 400 size=260x160 look=desk state=ACTIVE_ZOOM
popup OSB_COM h500 at=140,120:
    object OSB_COMBACK 140 120 size=500x480 look=zoom text="" state=VISIBLE
    object OSB_COMTUMBLER1 272 380 size=60x96 mask state=ACTIVE_POINT
    object OSB_COMTUMBLER2 353 380 size=60x96 mask state=ACTIVE_POINT
    object OSB_COMTUMBLER3 433 380 size=60x96 mask state=ACTIVE_POINT
    object OSB_SCROLL 300 220 size=120x60 look=parchment state=INVISIBLE
object OSB_KETTLE 560 360 size=70x60 look=kettle state=INVISIBLE
object OSB_PAINTING 760 90 size=160x120 look=painting state=ACTIVE
object OSB_POSTCARD 700 386 size=50x35 look=photocard state=ACTIVE
fx OSB_PE_STEAM particles at=220,180
addon CombinationLockOSB
string OSB_STRING_COMBINATION_LOCK_HELP "Click a tumbler to turn it on by one. The numbers show in a fogged glass."

exit LEFT OSA rect=10,250,94,570
# A solved close-up is still a way in, but sparkles no more.
exit PUZZLE OSD rect=850,300,1000,520 if "OSD_PUZZLE_COMPLETED != TRUE"
exit ZOOM OSD rect=850,300,1000,520 if "OSD_PUZZLE_COMPLETED == TRUE"
exit ZOOM SYD rect=420,300,520,380
hog OSC rect=122,380,318,566 if "OSC_SOLVED < 1"

flag OSB_SCROLL_HINT
opener OSB_DESK OSB_COM
on CLICK OSB_DESK if "OSB_COMBINATION_LOCK_COMPLETED != TRUE": skip on
on DROP OSB_WINDOW if "HELD == INV_KETTLE": set OSB_STEAM787 VISIBLE; anim OSB_PE_STEAM; text "Steam fogs the glass: numbers appear."
on CLICK OSB_WINDOW: text "The glass is cold as ice."
for n in 1..3:
    on CUSTOM OSB_ROTATE_{n}: set OSB_COMTUMBLER{n} INVISIBLE; timer OSB_TMR_T{n} 150
    on TIMER_END OSB_TMR_T{n}: set OSB_COMTUMBLER{n} ACTIVE_POINT
    on CLICK OSB_COMTUMBLER{n} if "OSB_STEAM787 != VISIBLE": text "The numbers are worn away."
fn OSB_FN_OPEN_LOCK:
    for n in 1..3:
        set OSB_COMTUMBLER{n} VISIBLE
    set OSB_SCROLL ACTIVE
    stopanim OSB_PE_STEAM
    take INV_KETTLE to OSB_KETTLE
    set OSB_KETTLE VISIBLE
    sound IDR_OGG_KEYS
on CUSTOM OSB_COMBINATION_LOCK_COMPLETED:
    done
    fn OSB_FN_OPEN_LOCK
# A skip dials the combination itself.
for n in 1..3:
    flag OSB_COMTUMBLERVALUE{n}
on SKIP OSB:
    once OSB_COMBINATION_LOCK_COMPLETED
    set OSB_COMTUMBLERVALUE1 COUNTER_2
    set OSB_COMTUMBLERVALUE2 COUNTER_5
    set OSB_COMTUMBLERVALUE3 COUNTER_8
    fn OSB_FN_OPEN_LOCK
on ENTER_SCREEN OSB if "OSD_SHOW_MOVIE1 == TRUE":
    once OSB_SCROLL_HINT
    text "The tablet's words need a key. Perhaps the desk holds one."
reward OSB_SCROLL INV_SCROLL
journal painting IMG_JOURNAL_PAINTING_OSB OSB_PAINTING
journal postcard POSTCARD_OS OSB_POSTCARD
