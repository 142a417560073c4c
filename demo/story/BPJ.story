scene BPJ "Ceiling Chart"
# The star chart in its frame shows a figure of 22 stars and 27 lines to draw in one stroke; the
# handle starts the figure over. The finished figure gives the heart gear.

object BPJ_BACK 0 0 look=backdrop
object BPJ_FRAME 212 84 size=600x560 look=frame state=ACTIVE_PUZZLE
object BPJ_CHART 212 84 size=600x560 look=chart state=INVISIBLE
for n in 1..27:
    object BPJ_LINE{n} {240 + 20 * n} 120 size=40x40 look=line state=INVISIBLE
    object BPJ_LINE{n}_MASK {240 + 20 * n} 120 size=40x40 mask state=INVISIBLE
for n in 1..22:
    object BPJ_DOT{n} {240 + 24 * n} 400 size=24x24 look=star state=INVISIBLE
    object BPJ_DOT{n}_MASK {240 + 24 * n} 400 size=24x24 mask state=INVISIBLE
object BPJ_ROLLOVER 0 0 size=36x36 look=ring puzzle
object BPJ_HANDLE 880 300 size=60x160 look=handle state=ACTIVE
fx BPJ_ANI_HANDLEJIGGLE effect of=BPJ_HANDLE
addon StarPathPuzzle
exit DOWN BPG

on ENTER_SCREEN BPJ if "BPJ_CHART == VISIBLE and BPJ_STARPATHPUZZLE_COMPLETED != TRUE": skip on
on DROP BPJ_FRAME if "HELD == INV_STARCHART":
    use INV_STARCHART
    set BPJ_CHART VISIBLE
    set BPJ_FRAME VISIBLE
    custom BPJ_FINISH_RESET
    skip on
on CLICK BPJ_FRAME: text "An empty frame, made for a chart."
on CUSTOM BPJ_RESET: custom BPJ_FINISH_RESET
on CUSTOM BPJ_ANI_HANDLEJIGGLE: anim BPJ_ANI_HANDLEJIGGLE
on CUSTOM BPJ_STARPATHPUZZLE_COMPLETED:
    done
    give INV_HEARTGEAR at BPJ_CHART
