scene SJB "Boat Shelves"
# Hidden objects on the boathouse shelves: a coil of rope counts twice ("Rope (2)"), and two bonus
# coin placeholders. The reward is the oil can. The backdrop is the last object.

object SJB_ROPE1 100 120 size=80x60 look=rope text="Rope"
object SJB_ROPE2 760 480 size=80x60 look=rope text="Rope" difficulty=HARD
object SJB_ANCHOR 300 400 size=80x90 look=anchor text="Anchor"
object SJB_LANTERN 520 100 size=50x80 look=lantern text="Lantern" difficulty=MEDIUM
object SJB_OAR 880 140 size=50x120 look=oar text="Oar"
object SJB_FLOAT 200 580 size=60x60 look=float text="Float" difficulty=MEDIUM
object SJB_COMPASS 640 300 size=50x50 look=compass text="Compass" difficulty=HARD
object SJB_BUCKET 420 560 size=70x70 look=bucket text="Bucket"
object SJB_NET 60 300 size=100x80 look=net text="Fishing net" difficulty=MEDIUM
object SJB_HOOK 720 220 size=50x50 look=hook text="Hook" difficulty=HARD
object SJB_FLAG 360 150 size=60x50 look=flag text="Pennant" difficulty=MEDIUM
object SJB_OILCAN 560 600 size=50x70 look=oilcan text="Oil can" reward=1 item=INV_OILCAN
object SJB_SHELL 940 600 size=50x50 look=shell text="Shell" difficulty=HARD
object SJB_COIN1 160 460 bonus=coin
object SJB_COIN2 840 380 bonus=coin
object SJB_BACK 0 0 look=backdrop
