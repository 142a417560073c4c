scene BMF "Cloakroom"
# Hidden objects: twelve entries of the find list (the pair of gloves is one entry, "Glove (2)"),
# six normal and six medium, as the first scene's first visit asks; one bonus coin placeholder.
# The reward is the three fuses of the fuse box. The backdrop is the last object.

object BMF_UMBRELLA 120 140 size=60x110 look=umbrella text="Umbrella"
object BMF_HAT 300 90 size=90x60 look=hat text="Hat" difficulty=MEDIUM
object BMF_GLOVE1 520 420 size=50x60 look=glove text="Glove"
object BMF_GLOVE2 760 300 size=50x60 look=glove text="Glove" difficulty=MEDIUM
object BMF_SCARF 640 520 size=110x50 look=scarf text="Scarf"
object BMF_BOOT 200 560 size=70x90 look=boot text="Boot"
object BMF_CANE 880 120 size=50x120 look=cane text="Walking cane" difficulty=MEDIUM
object BMF_FUSE 450 250 size=50x50 look=fuse text="Fuse" reward=1 item=INV_FUSE count=3
object BMF_MIRROR 60 380 size=80x100 look=mirror text="Hand mirror" difficulty=MEDIUM
object BMF_COMB 820 600 size=70x50 look=comb text="Comb"
object BMF_TICKET 380 600 size=60x50 look=ticket text="Cloakroom ticket" difficulty=MEDIUM
object BMF_BROOCH 560 150 size=50x50 look=brooch text="Brooch" difficulty=MEDIUM
object BMF_CANDLE 700 80 size=50x80 look=candle text="Candle"
object BMF_COIN1 940 420 bonus=coin
object BMF_BACK 0 0 look=backdrop
