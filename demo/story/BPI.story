scene BPI "Wall Safe"
# The safecracker's door: nineteen buttons and the open button, each pointing on to the next of a
# path drawn afresh at every visit; a wrong press springs every button back.

object BPI_BACK 0 0 look=backdrop
for n in 1..19:
    object BPI_BTN{n}_MASK {250 + 100 * ((n - 1) % 5)} {120 + 100 * ((n - 1) / 5)} size=80x80 mask state=ACTIVE_POINT
    object BPI_BTN{n}UP {250 + 100 * ((n - 1) % 5)} {120 + 100 * ((n - 1) / 5)} size=80x80 look=button state=VISIBLE
    object BPI_BTN{n}DOWN {250 + 100 * ((n - 1) % 5)} {120 + 100 * ((n - 1) / 5)} size=80x80 look=button pressed state=INVISIBLE
object BPI_BTNOPEN_MASK 650 420 size=80x80 mask state=ACTIVE_POINT
object BPI_BTNOPENUP 650 420 size=80x80 look=button state=VISIBLE
object BPI_BTNOPENDOWN 650 420 size=80x80 look=button pressed state=INVISIBLE
object BPI_CLOCK 470 560 size=80x80 look=digits state=INVISIBLE
addon Safecracker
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
