scene SJB "Boat Shelves"
# Hidden objects on the boathouse shelves: a coil of rope counts twice, and two bonus coins.

object SJB_ROPE1 100 120 size=80x60 look=rope text="Rope (2)"
object SJB_ROPE2 760 480 size=80x60 look=rope text="Rope (2)"
object SJB_ANCHOR 300 400 size=80x90 look=anchor text="Anchor"
object SJB_LANTERN 520 100 size=50x80 look=lantern text="Lantern"
object SJB_OAR 880 140 size=40x200 look=oar text="Oar"
object SJB_FLOAT 200 580 size=60x60 look=float text="Float"
object SJB_COMPASS 640 300 size=50x50 look=compass text="Compass"
object SJB_BUCKET 420 560 size=70x70 look=bucket text="Bucket"
object SJB_NET 60 300 size=100x80 look=net text="Fishing net"
object SJB_HOOK 720 220 size=30x40 look=hook text="Hook"
object SJB_FLAG 360 150 size=60x50 look=flag text="Pennant"
object SJB_BOTTLE 560 620 size=30x70 look=bottle text="Bottle"
object SJB_SHELL 940 600 size=40x35 look=shell text="Shell"
object SJB_COIN1 160 460 size=45x45 bonus=coin
object SJB_COIN2 840 380 size=45x45 bonus=coin
object SJB_BACK 0 0 look=backdrop
