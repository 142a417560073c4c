scene WAF "Stained Window"
# The colouring puzzle: 37 panes to paint in three colours, no two neighbours alike. The three
# paints come from other close-ups; when the picture is done the latch opens on the mechanical clock.

object WAF_BACK 0 0 look=backdrop
for n in 1..37:
    object WAF_{n}_MASK {250 + 70 * ((n - 1) % 8)} {90 + 80 * ((n - 1) / 8)} size=70x80 mask state=ACTIVE_PUZZLE
    object WAF_RED{n} {250 + 70 * ((n - 1) % 8)} {90 + 80 * ((n - 1) / 8)} size=70x80 look=pane colour=red state=INVISIBLE
    object WAF_YELLOW{n} {250 + 70 * ((n - 1) % 8)} {90 + 80 * ((n - 1) / 8)} size=70x80 look=pane colour=yellow state=INVISIBLE
    object WAF_BLUE{n} {250 + 70 * ((n - 1) % 8)} {90 + 80 * ((n - 1) / 8)} size=70x80 look=pane colour=blue state=INVISIBLE
object WAF_REDCAN 60 520 size=60x80 look=can colour=red state=INVISIBLE
object WAF_YELLOWCAN 130 520 size=60x80 look=can colour=yellow state=INVISIBLE
object WAF_BLUECAN 200 520 size=60x80 look=can colour=blue state=INVISIBLE
object WAF_REDCANGLOW 50 510 size=80x100 look=glow state=INVISIBLE
object WAF_YELLOWCANGLOW 120 510 size=80x100 look=glow state=INVISIBLE
object WAF_BLUECANGLOW 190 510 size=80x100 look=glow state=INVISIBLE
object WAF_REDCAN_MASK 60 520 size=60x80 mask state=INVISIBLE
object WAF_YELLOWCAN_MASK 130 520 size=60x80 mask state=INVISIBLE
object WAF_BLUECAN_MASK 200 520 size=60x80 mask state=INVISIBLE
object WAF_LATCH_MASK 880 320 size=60x100 mask state=ACTIVE
object WAF_CLOCK 860 330 size=80x80 look=gears state=INVISIBLE
fx WAF_ANI_LATCH effect of=WAF_LATCH_MASK
fx WAF_ANI_OPEN effect
addon ColoringPuzzle
string STR_PUZZLE_HELP "Paint every pane so that no two neighbours share a colour."
exit DOWN OSA

flag WAF_SKIPPED
closeup WAF_FINISHED
on CUSTOM WAF_DROP_REDPAINT: use INV_REDPAINT; set WAF_REDCAN VISIBLE; set WAF_REDCAN_MASK ACTIVE_POINT; fn WAF_FN_READY
on CUSTOM WAF_DROP_YELLOWPAINT: use INV_YELLOWPAINT; set WAF_YELLOWCAN VISIBLE; set WAF_YELLOWCAN_MASK ACTIVE_POINT; fn WAF_FN_READY
on CUSTOM WAF_DROP_BLUEPAINT: use INV_BLUEPAINT; set WAF_BLUECAN VISIBLE; set WAF_BLUECAN_MASK ACTIVE_POINT; fn WAF_FN_READY
fn WAF_FN_READY:
    if "WAF_REDCAN == VISIBLE and WAF_YELLOWCAN == VISIBLE and WAF_BLUECAN == VISIBLE":
        for n in 1..37:
            set WAF_{n}_MASK ACTIVE_POINT
on CLICK WAF_REDCAN_MASK: set WAF_REDCANGLOW VISIBLE; set WAF_YELLOWCANGLOW INVISIBLE; set WAF_BLUECANGLOW INVISIBLE
on CLICK WAF_YELLOWCAN_MASK: set WAF_REDCANGLOW INVISIBLE; set WAF_YELLOWCANGLOW VISIBLE; set WAF_BLUECANGLOW INVISIBLE
on CLICK WAF_BLUECAN_MASK: set WAF_REDCANGLOW INVISIBLE; set WAF_YELLOWCANGLOW INVISIBLE; set WAF_BLUECANGLOW VISIBLE
on CUSTOM WAF_NEED_PAINT: text "The panes need paint first."
on CUSTOM WAF_JIGGLE_LATCH: endanim WAF_ANI_LATCH; anim WAF_ANI_LATCH notify
on CUSTOM WAF_FINISH:
    done WAF_FINISHED
    anim WAF_ANI_OPEN notify
on ANIMATION_END WAF_ANI_OPEN: set WAF_CLOCK ACTIVE
on SKIP WAF: set WAF_SKIPPED TRUE; text "The window swings open."
reward WAF_CLOCK INV_MECHANICALCLOCK
