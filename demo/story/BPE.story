scene BPE "Storeroom"
# Hidden objects of the clockmaker's storeroom; the reward is the portrait. The backdrop is the
# last object: a painted stone storeroom with its shelves, cabinet, crate and work table.

object BPE_VASE 80 72 size=60x90 look=vase text="Vase"
object BPE_PORTRAIT 300 82 size=100x80 look=portrait text="Portrait" reward=1 item=INV_PORTRAIT
object BPE_CLOCKKEY 876 370 size=50x50 look=key text="Clock key" difficulty=HARD always info="A small brass key for winding clocks."
object BPE_BELL 470 100 size=50x60 look=bell text="Bell" difficulty=MEDIUM
object BPE_GEARS 380 240 size=70x70 look=gears text="Gears" difficulty=HARD
object BPE_CHEST 40 540 size=110x80 look=chest text="Chest"
object BPE_LAMP 760 130 size=50x90 look=lamp text="Oil lamp" difficulty=MEDIUM undertopui
object BPE_FEATHER 500 436 size=70x50 look=feather text="Feather" difficulty=HARD
object BPE_SPRING 440 432 size=50x50 look=spring text="Spring" difficulty=MEDIUM
object BPE_HAMMER 700 596 size=80x50 look=hammer text="Hammer"
object BPE_BOTTLE 240 412 size=50x70 look=bottle text="Bottle" hint=SHOW
object BPE_PENDULUM 590 180 size=50x120 look=pendulum text="Pendulum" difficulty=HARD hangs
object BPE_DIAL 180 252 size=60x60 look=dial text="Clock dial" difficulty=MEDIUM
object BPE_SCREW 620 610 size=50x50 look=screw text="Screw" difficulty=HARD hint=HIDE
object BPE_OILCAN 300 590 size=50x60 look=oilcan text="Oiler" difficulty=MEDIUM
object BPE_CANDLESTICK 930 320 size=50x100 look=candlestick text="Candlestick"
# A pile of books in front of the chest.
object BPE_BOOKS 104 566 size=60x56 look=books cover
decoy books 160 106 size=60x56
decoy hourglass 420 106 size=34x56
decoy teacup 530 132 size=36x28
decoy alarmclock 40 260 size=46x52
decoy oldbook 270 262 size=54x50
decoy closedbook 480 270 size=60x40 turn=-6
decoy greygear 680 160 size=50x50
decoy telescope 780 240 size=54x70
decoy suitcase 660 450 size=90x70
decoy sledge 560 470 size=60x40 turn=-20
decoy parchment 340 420 size=44x58 turn=8
decoy apple 390 454 size=24x24
decoy pipe 300 450 size=38x24 turn=-10
decoy billiard 170 640 size=26x26
decoy yarn 380 600 size=44x40
decoy dice 460 640 size=24x24 turn=20
decoy envelope 520 620 size=44x28 turn=-15
decoy teddy 880 540 size=56x56
decoy gramophone 820 160 size=70x80
decoy violin 560 556 size=100x38 turn=8
decoy seahorse 860 380 size=20x34
decoy scissors 800 620 size=32x36 turn=40
decoy rings 560 440 size=30x22
decoy books 60 470 size=60x56
decoy umbrella 150 450 size=50x70 turn=-20
object BPE_BACK 0 0 look=backdrop file=tga hide=50,50,50 palette="#5a4a38" light="#ffd8a0" colour="#8a7a66:#4a4034:#6a4a2a:#5a4a3a:#ffd8a0" room="stone flags shelf@30,162,560 shelf@30,312,560 window@660,56,120,80 cabinet@640,220,200,300 crate@860,420,140,170 table@200,482,380,640"
