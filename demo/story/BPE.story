scene BPE "Storeroom"
# Hidden objects in the gallery's storeroom: sixteen findables of all three difficulties, so the
# deal chooses and the leftovers are thinned; a clock key that is always on the list and opens an
# information dialog when found; one object never thinned, one hidden unless dealt, one under
# the top interface; the portrait as the reward. The backdrop, last, is a TGA.

object BPE_VASE 120 160 size=60x90 look=vase text="Vase"
object BPE_PORTRAIT 300 100 size=100x80 look=portrait text="Portrait" reward=1 item=INV_PORTRAIT
object BPE_CLOCKKEY 480 420 size=50x50 look=key text="Clock key" difficulty=HARD always info="A small brass key for winding clocks."
object BPE_BELL 640 200 size=50x60 look=bell text="Bell" difficulty=MEDIUM
object BPE_GEARS 800 360 size=70x70 look=gears text="Gears" difficulty=HARD
object BPE_CHEST 200 520 size=110x80 look=chest text="Chest"
object BPE_LAMP 900 20 size=50x90 look=lamp text="Oil lamp" difficulty=MEDIUM undertopui
object BPE_FEATHER 380 300 size=70x50 look=feather text="Feather" difficulty=HARD
object BPE_SPRING 560 560 size=50x50 look=spring text="Spring" difficulty=MEDIUM
object BPE_HAMMER 700 600 size=80x50 look=hammer text="Hammer"
object BPE_BOTTLE 60 420 size=50x70 look=bottle text="Bottle" hint=SHOW
object BPE_PENDULUM 460 120 size=50x120 look=pendulum text="Pendulum" difficulty=HARD
object BPE_DIAL 260 360 size=60x60 look=dial text="Clock dial" difficulty=MEDIUM
object BPE_SCREW 620 460 size=50x50 look=screw text="Screw" difficulty=HARD hint=HIDE
object BPE_OILCAN 840 560 size=50x60 look=oilcan text="Oiler" difficulty=MEDIUM
object BPE_CANDLESTICK 960 300 size=50x100 look=candlestick text="Candlestick"
object BPE_BACK 0 0 look=backdrop file=tga hide=50,50,50
