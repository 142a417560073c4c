scene BMF "Cloakroom"
# Hidden objects: twelve entries of the find list (a pair of gloves counts as "Glove (2)") and one
# bonus coin. The reward is the three fuses of the fuse box.

object BMF_UMBRELLA 120 140 size=60x110 look=umbrella text="Umbrella"
object BMF_HAT 300 90 size=90x60 look=hat text="Hat"
object BMF_GLOVE1 520 420 size=50x60 look=glove text="Glove (2)"
object BMF_GLOVE2 760 300 size=50x60 look=glove text="Glove (2)"
object BMF_SCARF 640 520 size=110x50 look=scarf text="Scarf"
object BMF_BOOT 200 560 size=70x90 look=boot text="Boot"
object BMF_CANE 880 120 size=40x160 look=cane text="Walking cane"
object BMF_BUTTON 450 250 size=30x30 look=button text="Button"
object BMF_MIRROR 60 380 size=80x100 look=mirror text="Hand mirror"
object BMF_COMB 820 600 size=70x25 look=comb text="Comb"
object BMF_TICKET 380 600 size=60x35 look=ticket text="Cloakroom ticket"
object BMF_BROOCH 560 150 size=40x40 look=brooch text="Brooch"
object BMF_CANDLE 700 80 size=30x80 look=candle text="Candle"
object BMF_COIN1 940 420 size=45x45 bonus=coin
object BMF_BACK 0 0 look=backdrop
