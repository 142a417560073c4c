scene BPJ "Ceiling Chart"
# The star chart in its frame shows a figure of 22 stars and 27 lines to draw in one stroke; the
# handle starts the figure over. The finished figure gives the heart gear.

object BPJ_BACK 0 0 look=backdrop art="backdrop ceiling"
object BPJ_FRAME 212 84 size=600x560 look=frame art=chartframe state=ACTIVE_PUZZLE
# The chart shows the figure: its dots and the lines between them.
object BPJ_CHART 212 84 size=600x560 look=chart art=starchart colour="#1c2440:#f0e0a0" state=INVISIBLE figure="111,265-27,292 111,265-163,336 27,380-111,407 27,380-27,292 111,407-163,336 218,436-298,436 218,436-258,336 163,336-198,246 198,246-258,206 298,436-258,336 163,336-258,336 258,206-258,336 258,206-329,154 214,70-302,70 258,206-187,154 214,70-187,154 329,154-302,70 258,336-408,336 428,176-488,246 408,336-488,246 408,336-368,246 368,246-428,176 438,496-518,476 508,386-518,476 438,496-388,426 408,336-388,426 408,336-508,386 111,265,7 27,380,7 111,407,7 27,292,7 163,336,7 218,436,7 198,246,7 298,436,7 258,206,7 214,70,7 329,154,7 187,154,7 302,70,7 258,336,7 408,336,7 368,246,7 438,496,7 508,386,7 428,176,7 388,426,7 518,476,7 488,246,7"
# The figure's dots, and each line's mark halfway between its two dots.
object BPJ_LINE1 271 352 size=20x20 look=glow state=INVISIBLE   # 1-4
object BPJ_LINE1_MASK 267 348 size=28x28 mask state=INVISIBLE
object BPJ_LINE2 339 374 size=20x20 look=glow state=INVISIBLE   # 1-5
object BPJ_LINE2_MASK 335 370 size=28x28 mask state=INVISIBLE
object BPJ_LINE3 271 467 size=20x20 look=glow state=INVISIBLE   # 2-3
object BPJ_LINE3_MASK 267 463 size=28x28 mask state=INVISIBLE
object BPJ_LINE4 229 410 size=20x20 look=glow state=INVISIBLE   # 2-4
object BPJ_LINE4_MASK 225 406 size=28x28 mask state=INVISIBLE
object BPJ_LINE5 339 445 size=20x20 look=glow state=INVISIBLE   # 3-5
object BPJ_LINE5_MASK 335 441 size=28x28 mask state=INVISIBLE
object BPJ_LINE6 460 510 size=20x20 look=glow state=INVISIBLE   # 6-8
object BPJ_LINE6_MASK 456 506 size=28x28 mask state=INVISIBLE
object BPJ_LINE7 440 460 size=20x20 look=glow state=INVISIBLE   # 6-14
object BPJ_LINE7_MASK 436 456 size=28x28 mask state=INVISIBLE
object BPJ_LINE8 382 365 size=20x20 look=glow state=INVISIBLE   # 5-7
object BPJ_LINE8_MASK 378 361 size=28x28 mask state=INVISIBLE
object BPJ_LINE9 430 300 size=20x20 look=glow state=INVISIBLE   # 7-9
object BPJ_LINE9_MASK 426 296 size=28x28 mask state=INVISIBLE
object BPJ_LINE10 480 460 size=20x20 look=glow state=INVISIBLE   # 8-14
object BPJ_LINE10_MASK 476 456 size=28x28 mask state=INVISIBLE
object BPJ_LINE11 412 410 size=20x20 look=glow state=INVISIBLE   # 5-14
object BPJ_LINE11_MASK 408 406 size=28x28 mask state=INVISIBLE
object BPJ_LINE12 460 345 size=20x20 look=glow state=INVISIBLE   # 9-14
object BPJ_LINE12_MASK 456 341 size=28x28 mask state=INVISIBLE
object BPJ_LINE13 495 254 size=20x20 look=glow state=INVISIBLE   # 9-11
object BPJ_LINE13_MASK 491 250 size=28x28 mask state=INVISIBLE
object BPJ_LINE14 460 144 size=20x20 look=glow state=INVISIBLE   # 10-13
object BPJ_LINE14_MASK 456 140 size=28x28 mask state=INVISIBLE
object BPJ_LINE15 424 254 size=20x20 look=glow state=INVISIBLE   # 9-12
object BPJ_LINE15_MASK 420 250 size=28x28 mask state=INVISIBLE
object BPJ_LINE16 402 186 size=20x20 look=glow state=INVISIBLE   # 10-12
object BPJ_LINE16_MASK 398 182 size=28x28 mask state=INVISIBLE
object BPJ_LINE17 517 186 size=20x20 look=glow state=INVISIBLE   # 11-13
object BPJ_LINE17_MASK 513 182 size=28x28 mask state=INVISIBLE
object BPJ_LINE18 535 410 size=20x20 look=glow state=INVISIBLE   # 14-15
object BPJ_LINE18_MASK 531 406 size=28x28 mask state=INVISIBLE
object BPJ_LINE19 660 285 size=20x20 look=glow state=INVISIBLE   # 19-22
object BPJ_LINE19_MASK 656 281 size=28x28 mask state=INVISIBLE
object BPJ_LINE20 650 365 size=20x20 look=glow state=INVISIBLE   # 15-22
object BPJ_LINE20_MASK 646 361 size=28x28 mask state=INVISIBLE
object BPJ_LINE21 590 365 size=20x20 look=glow state=INVISIBLE   # 15-16
object BPJ_LINE21_MASK 586 361 size=28x28 mask state=INVISIBLE
object BPJ_LINE22 600 285 size=20x20 look=glow state=INVISIBLE   # 16-19
object BPJ_LINE22_MASK 596 281 size=28x28 mask state=INVISIBLE
object BPJ_LINE23 680 560 size=20x20 look=glow state=INVISIBLE   # 17-21
object BPJ_LINE23_MASK 676 556 size=28x28 mask state=INVISIBLE
object BPJ_LINE24 715 505 size=20x20 look=glow state=INVISIBLE   # 18-21
object BPJ_LINE24_MASK 711 501 size=28x28 mask state=INVISIBLE
object BPJ_LINE25 615 535 size=20x20 look=glow state=INVISIBLE   # 17-20
object BPJ_LINE25_MASK 611 531 size=28x28 mask state=INVISIBLE
object BPJ_LINE26 600 455 size=20x20 look=glow state=INVISIBLE   # 15-20
object BPJ_LINE26_MASK 596 451 size=28x28 mask state=INVISIBLE
object BPJ_LINE27 660 435 size=20x20 look=glow state=INVISIBLE   # 15-18
object BPJ_LINE27_MASK 656 431 size=28x28 mask state=INVISIBLE
object BPJ_DOT1 311 337 size=24x24 look=star state=INVISIBLE
object BPJ_DOT1_MASK 307 333 size=32x32 mask state=INVISIBLE
object BPJ_DOT2 227 452 size=24x24 look=star state=INVISIBLE
object BPJ_DOT2_MASK 223 448 size=32x32 mask state=INVISIBLE
object BPJ_DOT3 311 479 size=24x24 look=star state=INVISIBLE
object BPJ_DOT3_MASK 307 475 size=32x32 mask state=INVISIBLE
object BPJ_DOT4 227 364 size=24x24 look=star state=INVISIBLE
object BPJ_DOT4_MASK 223 360 size=32x32 mask state=INVISIBLE
object BPJ_DOT5 363 408 size=24x24 look=star state=INVISIBLE
object BPJ_DOT5_MASK 359 404 size=32x32 mask state=INVISIBLE
object BPJ_DOT6 418 508 size=24x24 look=star state=INVISIBLE
object BPJ_DOT6_MASK 414 504 size=32x32 mask state=INVISIBLE
object BPJ_DOT7 398 318 size=24x24 look=star state=INVISIBLE
object BPJ_DOT7_MASK 394 314 size=32x32 mask state=INVISIBLE
object BPJ_DOT8 498 508 size=24x24 look=star state=INVISIBLE
object BPJ_DOT8_MASK 494 504 size=32x32 mask state=INVISIBLE
object BPJ_DOT9 458 278 size=24x24 look=star state=INVISIBLE
object BPJ_DOT9_MASK 454 274 size=32x32 mask state=INVISIBLE
object BPJ_DOT10 414 142 size=24x24 look=star state=INVISIBLE
object BPJ_DOT10_MASK 410 138 size=32x32 mask state=INVISIBLE
object BPJ_DOT11 529 226 size=24x24 look=star state=INVISIBLE
object BPJ_DOT11_MASK 525 222 size=32x32 mask state=INVISIBLE
object BPJ_DOT12 387 226 size=24x24 look=star state=INVISIBLE
object BPJ_DOT12_MASK 383 222 size=32x32 mask state=INVISIBLE
object BPJ_DOT13 502 142 size=24x24 look=star state=INVISIBLE
object BPJ_DOT13_MASK 498 138 size=32x32 mask state=INVISIBLE
object BPJ_DOT14 458 408 size=24x24 look=star state=INVISIBLE
object BPJ_DOT14_MASK 454 404 size=32x32 mask state=INVISIBLE
object BPJ_DOT15 608 408 size=24x24 look=star state=INVISIBLE
object BPJ_DOT15_MASK 604 404 size=32x32 mask state=INVISIBLE
object BPJ_DOT16 568 318 size=24x24 look=star state=INVISIBLE
object BPJ_DOT16_MASK 564 314 size=32x32 mask state=INVISIBLE
object BPJ_DOT17 638 568 size=24x24 look=star state=INVISIBLE
object BPJ_DOT17_MASK 634 564 size=32x32 mask state=INVISIBLE
object BPJ_DOT18 708 458 size=24x24 look=star state=INVISIBLE
object BPJ_DOT18_MASK 704 454 size=32x32 mask state=INVISIBLE
object BPJ_DOT19 628 248 size=24x24 look=star state=INVISIBLE
object BPJ_DOT19_MASK 624 244 size=32x32 mask state=INVISIBLE
object BPJ_DOT20 588 498 size=24x24 look=star state=INVISIBLE
object BPJ_DOT20_MASK 584 494 size=32x32 mask state=INVISIBLE
object BPJ_DOT21 718 548 size=24x24 look=star state=INVISIBLE
object BPJ_DOT21_MASK 714 544 size=32x32 mask state=INVISIBLE
object BPJ_DOT22 688 318 size=24x24 look=star state=INVISIBLE
object BPJ_DOT22_MASK 684 314 size=32x32 mask state=INVISIBLE
object BPJ_ROLLOVER 0 0 size=36x36 look=ring puzzle
object BPJ_HANDLE 880 300 size=60x160 look=handle art=lever state=ACTIVE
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
