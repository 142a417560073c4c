scene SJB "Boat Shelves"
# Hidden objects of the boathouse: shelves, a rail of hooks, crates; the reward is the oil can.
# The backdrop is the last object: a painted stone boathouse with its decoys laid in.

object SJB_ROPE1 100 92 size=80x60 look=rope text="Rope"
object SJB_ROPE2 830 382 size=80x60 look=rope text="Rope" difficulty=HARD
object SJB_ANCHOR 420 520 size=80x90 look=anchor text="Anchor"
object SJB_LANTERN 520 72 size=50x80 look=lantern text="Lantern" difficulty=MEDIUM
object SJB_OAR 640 300 size=50x120 look=oar text="Oar" hangs
object SJB_FLOAT 120 410 size=60x60 look=float text="Float" difficulty=MEDIUM
object SJB_COMPASS 250 252 size=50x50 look=compass text="Compass" difficulty=HARD
object SJB_BUCKET 560 556 size=70x70 look=bucket text="Bucket"
object SJB_NET 860 296 size=100x80 look=net text="Fishing net" difficulty=MEDIUM hangs
object SJB_HOOK 740 314 size=50x50 look=hook text="Hook" difficulty=HARD hangs
object SJB_FLAG 380 250 size=60x50 look=flag text="Pennant" difficulty=MEDIUM
object SJB_OILCAN 250 566 size=50x70 look=oilcan text="Oil can" reward=1 item=INV_OILCAN
object SJB_SHELL 700 614 size=50x50 look=shell text="Shell" difficulty=HARD
object SJB_COIN1 160 300 bonus=coin
object SJB_COIN2 840 600 bonus=coin
# A bottle in front of the bucket.
object SJB_BOTTLE 608 584 size=36x64 look=bottle cover
decoy bottle 40 80 size=40x72
decoy books 200 96 size=60x56
decoy teacup 300 124 size=36x28
decoy hourglass 380 96 size=34x56
decoy seahorse 450 104 size=30x48
decoy alarmclock 600 100 size=46x52
decoy telescope 60 226 size=60x76
decoy billiard 150 276 size=26x26
decoy pipe 320 280 size=38x24 turn=-10
decoy oldbook 460 250 size=54x50
decoy parchment 540 240 size=46x60 turn=6
decoy envelope 600 280 size=40x24 turn=12
decoy greygear 70 430 size=40x40
decoy apple 180 446 size=26x26
decoy suitcase 40 560 size=90x70
decoy yarn 340 600 size=44x40
decoy dice 520 640 size=24x24 turn=20
decoy sledge 620 560 size=70x50 turn=-25
decoy scissors 780 620 size=32x36 turn=40
decoy seahorse 960 380 size=30x50
decoy closedbook 850 560 size=60x40 turn=-6
decoy violin 860 596 size=100x38 turn=-6
decoy teddy 150 594 size=50x50
decoy gears 880 200 size=50x50
decoy envelope 120 620 size=44x28 turn=-15
decoy bottle 700 370 size=30x56 turn=-12
object SJB_BACK 0 0 look=backdrop palette="#4a5058" light="#e8eeff" colour="#8a9098:#4a525a:#5a4a3a:#4a3c30:#e8eeff" room="stone shelf@30,152,640 shelf@30,302,640 window@720,60,200,170 rail@660,292,340,4 crate@60,470,150,120 crate@800,442,160,150"
