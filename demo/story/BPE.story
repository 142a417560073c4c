scene BPE "Storeroom"
# Hidden objects in the gallery's storeroom: sixteen findables, some hidden by degrees, one that
# opens an information dialog when found, and the portrait as the reward. Its backdrop is a TGA.

object BPE_VASE 120 160 size=60x90 look=vase text="Vase"
object BPE_FRAME 300 100 size=100x80 look=frame text="Picture frame"
object BPE_CLOCKKEY 480 420 size=40x30 look=key text="Clock key" info
object BPE_BELL 640 200 size=50x60 look=bell text="Bell"
object BPE_GEARS 800 360 size=70x70 look=gears text="Gears"
object BPE_CHEST 200 520 size=110x80 look=chest text="Chest"
object BPE_LAMP 900 120 size=50x90 look=lamp text="Oil lamp"
object BPE_FEATHER 380 300 size=70x30 look=feather text="Feather"
object BPE_SPRING 560 560 size=40x50 look=spring text="Spring"
object BPE_HAMMER 700 600 size=80x40 look=hammer text="Hammer"
object BPE_BOTTLE 60 420 size=30x70 look=bottle text="Bottle"
object BPE_PENDULUM 460 120 size=40x120 look=pendulum text="Pendulum"
object BPE_DIAL 260 360 size=60x60 look=dial text="Clock dial"
object BPE_SCREW 620 460 size=25x25 look=screw text="Screw"
object BPE_OILCAN 840 560 size=50x60 look=oilcan text="Oiler"
object BPE_CANDLESTICK 980 300 size=30x100 look=candlestick text="Candlestick"
object BPE_BACK 0 0 look=backdrop file=tga
