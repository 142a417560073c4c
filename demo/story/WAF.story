scene WAF "Stained Window"
# The colouring puzzle: 37 panes to paint in three colours, no two neighbours alike. The three
# paints come from other close-ups; when the picture is done the latch opens on the mechanical clock.

object WAF_BACK 0 0 look=backdrop art="backdrop window"
# The empty glass under the panes, stone between those that are no neighbours.
object WAF_GLASS 250 90 size=560x400 look=glass art=glass colour="#c8d8e0" state=VISIBLE
# The panes, laid out so that neighbours touch and no others do: each object is its pane's box
# over the glass, its picture and its mask the pane's own shape.
object WAF_1_MASK 250 226 size=62x68 mask art="panemask 1" state=ACTIVE_PUZZLE
object WAF_RED1 250 226 size=62x68 look=pane art="pane 1" colour=red state=INVISIBLE
object WAF_YELLOW1 250 226 size=62x68 look=pane art="pane 1" colour=yellow state=INVISIBLE
object WAF_BLUE1 250 226 size=62x68 look=pane art="pane 1" colour=blue state=INVISIBLE
object WAF_2_MASK 296 219 size=111x76 mask art="panemask 2" state=ACTIVE_PUZZLE
object WAF_RED2 296 219 size=111x76 look=pane art="pane 2" colour=red state=INVISIBLE
object WAF_YELLOW2 296 219 size=111x76 look=pane art="pane 2" colour=yellow state=INVISIBLE
object WAF_BLUE2 296 219 size=111x76 look=pane art="pane 2" colour=blue state=INVISIBLE
object WAF_3_MASK 434 301 size=67x78 mask art="panemask 3" state=ACTIVE_PUZZLE
object WAF_RED3 434 301 size=67x78 look=pane art="pane 3" colour=red state=INVISIBLE
object WAF_YELLOW3 434 301 size=67x78 look=pane art="pane 3" colour=yellow state=INVISIBLE
object WAF_BLUE3 434 301 size=67x78 look=pane art="pane 3" colour=blue state=INVISIBLE
object WAF_4_MASK 425 362 size=66x68 mask art="panemask 4" state=ACTIVE_PUZZLE
object WAF_RED4 425 362 size=66x68 look=pane art="pane 4" colour=red state=INVISIBLE
object WAF_YELLOW4 425 362 size=66x68 look=pane art="pane 4" colour=yellow state=INVISIBLE
object WAF_BLUE4 425 362 size=66x68 look=pane art="pane 4" colour=blue state=INVISIBLE
object WAF_5_MASK 374 231 size=160x106 mask art="panemask 5" state=ACTIVE_PUZZLE
object WAF_RED5 374 231 size=160x106 look=pane art="pane 5" colour=red state=INVISIBLE
object WAF_YELLOW5 374 231 size=160x106 look=pane art="pane 5" colour=yellow state=INVISIBLE
object WAF_BLUE5 374 231 size=160x106 look=pane art="pane 5" colour=blue state=INVISIBLE
object WAF_6_MASK 372 322 size=81x107 mask art="panemask 6" state=ACTIVE_PUZZLE
object WAF_RED6 372 322 size=81x107 look=pane art="pane 6" colour=red state=INVISIBLE
object WAF_YELLOW6 372 322 size=81x107 look=pane art="pane 6" colour=yellow state=INVISIBLE
object WAF_BLUE6 372 322 size=81x107 look=pane art="pane 6" colour=blue state=INVISIBLE
object WAF_7_MASK 298 385 size=233x105 mask art="panemask 7" state=ACTIVE_PUZZLE
object WAF_RED7 298 385 size=233x105 look=pane art="pane 7" colour=red state=INVISIBLE
object WAF_YELLOW7 298 385 size=233x105 look=pane art="pane 7" colour=yellow state=INVISIBLE
object WAF_BLUE7 298 385 size=233x105 look=pane art="pane 7" colour=blue state=INVISIBLE
object WAF_8_MASK 531 418 size=189x72 mask art="panemask 8" state=ACTIVE_PUZZLE
object WAF_RED8 531 418 size=189x72 look=pane art="pane 8" colour=red state=INVISIBLE
object WAF_YELLOW8 531 418 size=189x72 look=pane art="pane 8" colour=yellow state=INVISIBLE
object WAF_BLUE8 531 418 size=189x72 look=pane art="pane 8" colour=blue state=INVISIBLE
object WAF_9_MASK 250 165 size=78x78 mask art="panemask 9" state=ACTIVE_PUZZLE
object WAF_RED9 250 165 size=78x78 look=pane art="pane 9" colour=red state=INVISIBLE
object WAF_YELLOW9 250 165 size=78x78 look=pane art="pane 9" colour=yellow state=INVISIBLE
object WAF_BLUE9 250 165 size=78x78 look=pane art="pane 9" colour=blue state=INVISIBLE
object WAF_10_MASK 298 149 size=94x84 mask art="panemask 10" state=ACTIVE_PUZZLE
object WAF_RED10 298 149 size=94x84 look=pane art="pane 10" colour=red state=INVISIBLE
object WAF_YELLOW10 298 149 size=94x84 look=pane art="pane 10" colour=yellow state=INVISIBLE
object WAF_BLUE10 298 149 size=94x84 look=pane art="pane 10" colour=blue state=INVISIBLE
object WAF_11_MASK 372 139 size=115x98 mask art="panemask 11" state=ACTIVE_PUZZLE
object WAF_RED11 372 139 size=115x98 look=pane art="pane 11" colour=red state=INVISIBLE
object WAF_YELLOW11 372 139 size=115x98 look=pane art="pane 11" colour=yellow state=INVISIBLE
object WAF_BLUE11 372 139 size=115x98 look=pane art="pane 11" colour=blue state=INVISIBLE
object WAF_12_MASK 377 204 size=80x63 mask art="panemask 12" state=ACTIVE_PUZZLE
object WAF_RED12 377 204 size=80x63 look=pane art="pane 12" colour=red state=INVISIBLE
object WAF_YELLOW12 377 204 size=80x63 look=pane art="pane 12" colour=yellow state=INVISIBLE
object WAF_BLUE12 377 204 size=80x63 look=pane art="pane 12" colour=blue state=INVISIBLE
object WAF_13_MASK 341 288 size=104x71 mask art="panemask 13" state=ACTIVE_PUZZLE
object WAF_RED13 341 288 size=104x71 look=pane art="pane 13" colour=red state=INVISIBLE
object WAF_YELLOW13 341 288 size=104x71 look=pane art="pane 13" colour=yellow state=INVISIBLE
object WAF_BLUE13 341 288 size=104x71 look=pane art="pane 13" colour=blue state=INVISIBLE
object WAF_14_MASK 314 336 size=72x44 mask art="panemask 14" state=ACTIVE_PUZZLE
object WAF_RED14 314 336 size=72x44 look=pane art="pane 14" colour=red state=INVISIBLE
object WAF_YELLOW14 314 336 size=72x44 look=pane art="pane 14" colour=yellow state=INVISIBLE
object WAF_BLUE14 314 336 size=72x44 look=pane art="pane 14" colour=blue state=INVISIBLE
object WAF_15_MASK 250 292 size=133x157 mask art="panemask 15" state=ACTIVE_PUZZLE
object WAF_RED15 250 292 size=133x157 look=pane art="pane 15" colour=red state=INVISIBLE
object WAF_YELLOW15 250 292 size=133x157 look=pane art="pane 15" colour=yellow state=INVISIBLE
object WAF_BLUE15 250 292 size=133x157 look=pane art="pane 15" colour=blue state=INVISIBLE
object WAF_16_MASK 489 391 size=126x59 mask art="panemask 16" state=ACTIVE_PUZZLE
object WAF_RED16 489 391 size=126x59 look=pane art="pane 16" colour=red state=INVISIBLE
object WAF_YELLOW16 489 391 size=126x59 look=pane art="pane 16" colour=yellow state=INVISIBLE
object WAF_BLUE16 489 391 size=126x59 look=pane art="pane 16" colour=blue state=INVISIBLE
object WAF_17_MASK 250 90 size=118x84 mask art="panemask 17" state=ACTIVE_PUZZLE
object WAF_RED17 250 90 size=118x84 look=pane art="pane 17" colour=red state=INVISIBLE
object WAF_YELLOW17 250 90 size=118x84 look=pane art="pane 17" colour=yellow state=INVISIBLE
object WAF_BLUE17 250 90 size=118x84 look=pane art="pane 17" colour=blue state=INVISIBLE
object WAF_18_MASK 349 144 size=60x34 mask art="panemask 18" state=ACTIVE_PUZZLE
object WAF_RED18 349 144 size=60x34 look=pane art="pane 18" colour=red state=INVISIBLE
object WAF_YELLOW18 349 144 size=60x34 look=pane art="pane 18" colour=yellow state=INVISIBLE
object WAF_BLUE18 349 144 size=60x34 look=pane art="pane 18" colour=blue state=INVISIBLE
object WAF_19_MASK 462 186 size=89x77 mask art="panemask 19" state=ACTIVE_PUZZLE
object WAF_RED19 462 186 size=89x77 look=pane art="pane 19" colour=red state=INVISIBLE
object WAF_YELLOW19 462 186 size=89x77 look=pane art="pane 19" colour=yellow state=INVISIBLE
object WAF_BLUE19 462 186 size=89x77 look=pane art="pane 19" colour=blue state=INVISIBLE
object WAF_20_MASK 474 312 size=125x115 mask art="panemask 20" state=ACTIVE_PUZZLE
object WAF_RED20 474 312 size=125x115 look=pane art="pane 20" colour=red state=INVISIBLE
object WAF_YELLOW20 474 312 size=125x115 look=pane art="pane 20" colour=yellow state=INVISIBLE
object WAF_BLUE20 474 312 size=125x115 look=pane art="pane 20" colour=blue state=INVISIBLE
object WAF_21_MASK 581 344 size=77x79 mask art="panemask 21" state=ACTIVE_PUZZLE
object WAF_RED21 581 344 size=77x79 look=pane art="pane 21" colour=red state=INVISIBLE
object WAF_YELLOW21 581 344 size=77x79 look=pane art="pane 21" colour=yellow state=INVISIBLE
object WAF_BLUE21 581 344 size=77x79 look=pane art="pane 21" colour=blue state=INVISIBLE
object WAF_22_MASK 368 90 size=130x62 mask art="panemask 22" state=ACTIVE_PUZZLE
object WAF_RED22 368 90 size=130x62 look=pane art="pane 22" colour=red state=INVISIBLE
object WAF_YELLOW22 368 90 size=130x62 look=pane art="pane 22" colour=yellow state=INVISIBLE
object WAF_BLUE22 368 90 size=130x62 look=pane art="pane 22" colour=blue state=INVISIBLE
object WAF_23_MASK 498 90 size=151x73 mask art="panemask 23" state=ACTIVE_PUZZLE
object WAF_RED23 498 90 size=151x73 look=pane art="pane 23" colour=red state=INVISIBLE
object WAF_YELLOW23 498 90 size=151x73 look=pane art="pane 23" colour=yellow state=INVISIBLE
object WAF_BLUE23 498 90 size=151x73 look=pane art="pane 23" colour=blue state=INVISIBLE
object WAF_24_MASK 462 131 size=91x79 mask art="panemask 24" state=ACTIVE_PUZZLE
object WAF_RED24 462 131 size=91x79 look=pane art="pane 24" colour=red state=INVISIBLE
object WAF_YELLOW24 462 131 size=91x79 look=pane art="pane 24" colour=yellow state=INVISIBLE
object WAF_BLUE24 462 131 size=91x79 look=pane art="pane 24" colour=blue state=INVISIBLE
object WAF_25_MASK 599 90 size=91x46 mask art="panemask 25" state=ACTIVE_PUZZLE
object WAF_RED25 599 90 size=91x46 look=pane art="pane 25" colour=red state=INVISIBLE
object WAF_YELLOW25 599 90 size=91x46 look=pane art="pane 25" colour=yellow state=INVISIBLE
object WAF_BLUE25 599 90 size=91x46 look=pane art="pane 25" colour=blue state=INVISIBLE
object WAF_26_MASK 599 162 size=93x39 mask art="panemask 26" state=ACTIVE_PUZZLE
object WAF_RED26 599 162 size=93x39 look=pane art="pane 26" colour=red state=INVISIBLE
object WAF_YELLOW26 599 162 size=93x39 look=pane art="pane 26" colour=yellow state=INVISIBLE
object WAF_BLUE26 599 162 size=93x39 look=pane art="pane 26" colour=blue state=INVISIBLE
object WAF_27_MASK 543 136 size=71x69 mask art="panemask 27" state=ACTIVE_PUZZLE
object WAF_RED27 543 136 size=71x69 look=pane art="pane 27" colour=red state=INVISIBLE
object WAF_YELLOW27 543 136 size=71x69 look=pane art="pane 27" colour=yellow state=INVISIBLE
object WAF_BLUE27 543 136 size=71x69 look=pane art="pane 27" colour=blue state=INVISIBLE
object WAF_28_MASK 526 186 size=144x99 mask art="panemask 28" state=ACTIVE_PUZZLE
object WAF_RED28 526 186 size=144x99 look=pane art="pane 28" colour=red state=INVISIBLE
object WAF_YELLOW28 526 186 size=144x99 look=pane art="pane 28" colour=yellow state=INVISIBLE
object WAF_BLUE28 526 186 size=144x99 look=pane art="pane 28" colour=blue state=INVISIBLE
object WAF_29_MASK 513 267 size=82x67 mask art="panemask 29" state=ACTIVE_PUZZLE
object WAF_RED29 513 267 size=82x67 look=pane art="pane 29" colour=red state=INVISIBLE
object WAF_YELLOW29 513 267 size=82x67 look=pane art="pane 29" colour=yellow state=INVISIBLE
object WAF_BLUE29 513 267 size=82x67 look=pane art="pane 29" colour=blue state=INVISIBLE
object WAF_30_MASK 579 232 size=133x126 mask art="panemask 30" state=ACTIVE_PUZZLE
object WAF_RED30 579 232 size=133x126 look=pane art="pane 30" colour=red state=INVISIBLE
object WAF_YELLOW30 579 232 size=133x126 look=pane art="pane 30" colour=yellow state=INVISIBLE
object WAF_BLUE30 579 232 size=133x126 look=pane art="pane 30" colour=blue state=INVISIBLE
object WAF_31_MASK 638 332 size=78x87 mask art="panemask 31" state=ACTIVE_PUZZLE
object WAF_RED31 638 332 size=78x87 look=pane art="pane 31" colour=red state=INVISIBLE
object WAF_YELLOW31 638 332 size=78x87 look=pane art="pane 31" colour=yellow state=INVISIBLE
object WAF_BLUE31 638 332 size=78x87 look=pane art="pane 31" colour=blue state=INVISIBLE
object WAF_32_MASK 674 315 size=110x102 mask art="panemask 32" state=ACTIVE_PUZZLE
object WAF_RED32 674 315 size=110x102 look=pane art="pane 32" colour=red state=INVISIBLE
object WAF_YELLOW32 674 315 size=110x102 look=pane art="pane 32" colour=yellow state=INVISIBLE
object WAF_BLUE32 674 315 size=110x102 look=pane art="pane 32" colour=blue state=INVISIBLE
object WAF_33_MASK 690 90 size=108x64 mask art="panemask 33" state=ACTIVE_PUZZLE
object WAF_RED33 690 90 size=108x64 look=pane art="pane 33" colour=red state=INVISIBLE
object WAF_YELLOW33 690 90 size=108x64 look=pane art="pane 33" colour=yellow state=INVISIBLE
object WAF_BLUE33 690 90 size=108x64 look=pane art="pane 33" colour=blue state=INVISIBLE
object WAF_34_MASK 757 196 size=53x118 mask art="panemask 34" state=ACTIVE_PUZZLE
object WAF_RED34 757 196 size=53x118 look=pane art="pane 34" colour=red state=INVISIBLE
object WAF_YELLOW34 757 196 size=53x118 look=pane art="pane 34" colour=yellow state=INVISIBLE
object WAF_BLUE34 757 196 size=53x118 look=pane art="pane 34" colour=blue state=INVISIBLE
object WAF_35_MASK 641 116 size=169x149 mask art="panemask 35" state=ACTIVE_PUZZLE
object WAF_RED35 641 116 size=169x149 look=pane art="pane 35" colour=red state=INVISIBLE
object WAF_YELLOW35 641 116 size=169x149 look=pane art="pane 35" colour=yellow state=INVISIBLE
object WAF_BLUE35 641 116 size=169x149 look=pane art="pane 35" colour=blue state=INVISIBLE
object WAF_36_MASK 680 232 size=120x96 mask art="panemask 36" state=ACTIVE_PUZZLE
object WAF_RED36 680 232 size=120x96 look=pane art="pane 36" colour=red state=INVISIBLE
object WAF_YELLOW36 680 232 size=120x96 look=pane art="pane 36" colour=yellow state=INVISIBLE
object WAF_BLUE36 680 232 size=120x96 look=pane art="pane 36" colour=blue state=INVISIBLE
object WAF_37_MASK 716 319 size=94x136 mask art="panemask 37" state=ACTIVE_PUZZLE
object WAF_RED37 716 319 size=94x136 look=pane art="pane 37" colour=red state=INVISIBLE
object WAF_YELLOW37 716 319 size=94x136 look=pane art="pane 37" colour=yellow state=INVISIBLE
object WAF_BLUE37 716 319 size=94x136 look=pane art="pane 37" colour=blue state=INVISIBLE
# The lead round every pane.
object WAF_LEAD 250 90 size=560x400 look=lead art=lead colour="#00000000:#403830" state=VISIBLE
object WAF_REDCAN 60 520 size=60x80 look=paintred state=INVISIBLE
object WAF_YELLOWCAN 130 520 size=60x80 look=paintyellow state=INVISIBLE
object WAF_BLUECAN 200 520 size=60x80 look=paintblue state=INVISIBLE
object WAF_REDCANGLOW 50 510 size=80x100 look=glow state=INVISIBLE
object WAF_YELLOWCANGLOW 120 510 size=80x100 look=glow state=INVISIBLE
object WAF_BLUECANGLOW 190 510 size=80x100 look=glow state=INVISIBLE
object WAF_REDCAN_MASK 60 520 size=60x80 mask state=INVISIBLE
object WAF_YELLOWCAN_MASK 130 520 size=60x80 mask state=INVISIBLE
object WAF_BLUECAN_MASK 200 520 size=60x80 mask state=INVISIBLE
object WAF_LATCH_MASK 880 320 size=60x100 mask art=latch state=ACTIVE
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
