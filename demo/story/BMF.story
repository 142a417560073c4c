scene BMF "Cloakroom"
# Hidden objects: twelve entries of the find list (the pair of gloves is one entry, "Glove (2)"),
# six normal and six medium, as the first scene's first visit asks; one bonus coin placeholder.
# The reward is the three fuses of the fuse box. The backdrop is the last object: a painted
# cloakroom (a shelf, a rail of hooks, a bench, a side table) with its decoys laid in.

object BMF_UMBRELLA 724 540 size=100x90 look=umbrella text="Umbrella"
object BMF_HAT 262 64 size=90x60 look=hat text="Hat" difficulty=MEDIUM
object BMF_GLOVE1 186 432 size=50x60 look=glove text="Glove"
object BMF_GLOVE2 530 238 size=50x60 look=glove text="Glove" difficulty=MEDIUM hangs
object BMF_SCARF 292 446 size=110x50 look=scarf text="Scarf"
object BMF_BOOT 430 556 size=110x84 look=boot text="Boot"
object BMF_CANE 690 412 size=50x120 look=cane text="Walking cane" difficulty=MEDIUM
object BMF_FUSE 366 610 size=64x40 look=fuse text="Fuse" reward=1 item=INV_FUSE count=3
object BMF_MIRROR 904 372 size=80x100 look=mirror text="Hand mirror" difficulty=MEDIUM
object BMF_COMB 110 612 size=70x50 look=comb text="Comb"
object BMF_TICKET 600 612 size=60x50 look=ticket text="Cloakroom ticket" difficulty=MEDIUM
object BMF_BROOCH 186 300 size=40x40 look=brooch text="Brooch" difficulty=MEDIUM hangs
object BMF_CANDLE 596 44 size=50x80 look=candle text="Candle"
object BMF_COIN1 660 300 bonus=coin
# In front of the boot's heel: a suitcase drawn over the scene.
object BMF_SUITCASE 526 600 size=90x70 look=suitcase cover
decoy lantern 50 52 size=44x72
decoy yarn 120 84 size=44x40
decoy books 370 58 size=70x66
decoy envelope 450 96 size=50x30 turn=-12
decoy teddy 500 64 size=60x60
decoy scissors 556 90 size=30x34 turn=30
decoy dress 160 236 size=90x170
decoy socks 392 392 size=60x56
decoy handbag 120 432 size=60x58
decoy apple 68 452 size=34x34
decoy dice 250 470 size=26x26 turn=20
decoy skate 630 238 size=86x60 turn=-10
decoy tiffany 800 352 size=90x120
decoy teacup 850 440 size=40x32
decoy pipe 812 444 size=40x28 turn=-8
decoy rings 966 446 size=36x26
decoy violin 800 584 size=110x42 turn=-8
decoy bowtie 170 630 size=50x26 turn=-15
decoy billiard 690 580 size=30x30
decoy yarn 870 610 size=40x36
decoy closedbook 30 600 size=60x44 turn=-8
decoy oldbook 300 380 size=56x50
decoy hourglass 950 100 size=36x56
decoy alarmclock 676 70 size=50x54
decoy handbag 403 238 size=70x66
decoy tree 812 146 size=150x96
decoy coat 40 238 size=96x180
object BMF_BACK 0 0 look=backdrop palette="#4a4032" light="#ffe6c0" colour="#6a8a70:#3a5444:#6e4024:#5a341c:#ffe6c0" room="paper=harlequin stripes shelf@30,124,700 rail@30,210,700,6 frame@800,130,180,128 table@800,472,190,640 bench@40,490,420,606"
