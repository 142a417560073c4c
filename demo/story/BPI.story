scene BPI "Wall Safe"
# The safecracker's door: nineteen buttons and the open button in four columns and five rows, each
# pointing on to the next of a path drawn afresh at every visit; a wrong press springs every
# button back.

object BPI_BACK 0 0 look=backdrop art="backdrop safe"
for n in 1..19:
    object BPI_BTN{n}_MASK {312 + 100 * ((n - 1) % 4)} {90 + 110 * ((n - 1) / 4)} size=80x80 mask state=ACTIVE_POINT
    object BPI_BTN{n}UP {312 + 100 * ((n - 1) % 4)} {90 + 110 * ((n - 1) / 4)} size=80x80 look=button text="" colour="#5a6478" state=VISIBLE
    object BPI_BTN{n}DOWN {312 + 100 * ((n - 1) % 4)} {90 + 110 * ((n - 1) / 4)} size=80x80 look=button pressed text="" colour="#3a8a4a" state=INVISIBLE
object BPI_BTNOPEN_MASK 612 530 size=80x80 mask state=ACTIVE_POINT
object BPI_BTNOPENUP 612 530 size=80x80 look=button text="Open" colour="#a08030" state=VISIBLE
object BPI_BTNOPENDOWN 612 530 size=80x80 look=button pressed text="Open" colour="#3a8a4a" state=INVISIBLE
object BPI_CLOCK 800 540 size=80x80 look=digits art=digitalclock state=INVISIBLE
addon Safecracker
# A label is the distance followed by one of these.
string BPI_STRING_UP " up"
string BPI_STRING_DOWN " down"
string BPI_STRING_LEFT " left"
string BPI_STRING_RIGHT " right"
exit DOWN BPG

closeup BPI_SAFECRACKERPUZZLE_COMPLETE
fn BPI_FN_RESET:
    for n in 1..19:
        set BPI_BTN{n}_MASK ACTIVE_POINT
        set BPI_BTN{n}UP VISIBLE
        set BPI_BTN{n}DOWN INVISIBLE
    set BPI_BTNOPEN_MASK ACTIVE_POINT
    set BPI_BTNOPENUP VISIBLE
    set BPI_BTNOPENDOWN INVISIBLE
on CUSTOM BPI_RESET if "BPI_SAFECRACKERPUZZLE_COMPLETE != TRUE": fn BPI_FN_RESET
on CUSTOM BPI_RESET_PAUSE: timer BPI_TMR_RESET 800
on TIMER_END BPI_TMR_RESET: fn BPI_FN_RESET
on CUSTOM BPI_SAFECRACKERPUZZLE_COMPLETE:
    done
    set BPI_CLOCK ACTIVE
    sound IDR_OGG_KEYS
reward BPI_CLOCK INV_DIGITALCLOCK
