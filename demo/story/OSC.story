scene OSC "Reading Nook"
# Hidden objects with a sub-scene: the box on the floor opens on three entries of its own. The
# reward is the kettle. The backdrop is the last object: a painted nook (a window, two shelves of
# books, a desk, a cabinet) with its decoys laid in; the sub-scene's picture is the first of its
# block.

object OSC_QUILL 330 426 size=70x50 look=quill text="Quill"
object OSC_INKWELL 418 424 size=50x50 look=inkwell text="Inkwell" difficulty=MEDIUM
object OSC_SPECTACLES 566 432 size=80x50 look=spectacles text="Spectacles" difficulty=HARD
object OSC_BOOKMARK 650 296 size=50x90 look=bookmark text="Bookmark" difficulty=HARD hangs
object OSC_GLOBE 846 196 size=90x100 look=globe text="Globe"
object OSC_CANDLE 112 186 size=50x80 look=candle text="Candle" difficulty=MEDIUM
object OSC_KETTLE 236 586 size=70x60 look=kettle text="Kettle" reward=1 item=INV_KETTLE
object OSC_MAGNIFIER 520 102 size=80x50 look=magnifier text="Magnifying glass" difficulty=HARD
object OSC_KEYRING 292 240 size=50x50 look=keys text="Key ring" difficulty=MEDIUM
popup OSC_BOX box at=362,228:
    object OSC_BOXBACK 362 228 size=300x225 look=boxinside
    object OSC_STAMP 420 280 size=50x50 look=stamp text="Stamp"
    object OSC_THIMBLE 520 340 size=50x50 look=thimble text="Thimble"
    object OSC_MARBLE 562 282 size=50x50 look=marble text="Marble"
object OSC_BOXOPENER 872 562 size=90x70 look=box opens=OSC_BOX
# A lamp on the desk, in front of the scene and of the open box.
object OSC_LAMP 604 352 size=90x120 look=tiffany cover
decoy books 270 84 size=80x66
decoy oldbook 360 96 size=56x54
decoy closedbook 430 108 size=70x42 turn=-6
decoy books 610 84 size=80x66
decoy hourglass 690 100 size=32x50
decoy closedbook 360 250 size=70x40
decoy oldbook 430 236 size=56x54
decoy books 490 224 size=80x66
decoy parchment 580 230 size=46x60 turn=8
decoy envelope 680 258 size=44x28 turn=15
decoy teacup 490 442 size=40x30
decoy apple 380 450 size=28x28
decoy pipe 660 450 size=40x26 turn=-10
decoy alarmclock 820 250 size=46x50
decoy gramophone 910 200 size=80x100
decoy violin 690 600 size=110x42 turn=10
decoy billiard 180 630 size=28x28
decoy dice 320 640 size=24x24 turn=15
decoy yarn 430 600 size=46x42
decoy scissors 560 620 size=32x36 turn=-40
decoy suitcase 40 560 size=90x70
decoy teddy 130 580 size=56x56
decoy rings 702 454 size=30x22
decoy telescope 20 300 size=60x90
decoy seahorse 760 260 size=24x40
decoy envelope 650 610 size=50x30 turn=-20
object OSC_BACK 0 0 look=backdrop palette="#5a3a2a" light="#ffe0b0" colour="#7e4a3c:#4a2620:#5e3a20:#4e3018:#ffe0b0" room="paper=circles window@50,60,150,196 shelf@250,150,480 shelf@250,290,480 table@300,474,440,642 cabinet@800,300,190,230"
