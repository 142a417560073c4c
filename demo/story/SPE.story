scene SPE "Symbol Mosaic"
# A board of symbols under a sheet; of a hundred, five occur only once. Marking just those five
# opens the niche with the winding key.

object SPE_BACK 0 0 look=backdrop art="backdrop symbolwall"
object SPE_SHEET 277 91 size=464x464 look=sheet art=cloth state=ACTIVE
object SPE_GRID_MASK 277 91 size=464x464 mask state=VISIBLE
object SPE_KEYGLOW 0 0 size=46x46 look=glow puzzle
object SPE_HANDLE 860 300 size=60x160 look=handle art=lever state=ACTIVE
object SPE_NICHE 60 560 size=120x90 look=niche art=niche state=INVISIBLE
fx SPE_ANI_HANDLEJIGGLE effect of=SPE_HANDLE
fx SPE_ANI_SPARKLE particles at=500,320
addon UniquePuzzle
strings STRING_UNIQUE_PUZZLE_SYMBOLS A B C D E F G H I J K L M N O P Q R S T
exit DOWN BPG

on ENTER_SCREEN SPE if "SPE_SHEET == INVISIBLE and SPE_UNIQUEPUZZLE_COMPLETED != TRUE": skip on
on CLICK SPE_SHEET: set SPE_SHEET INVISIBLE; set SPE_GRID_MASK INVISIBLE; skip on
on CUSTOM SPE_ANI_HANDLEJIGGLE: clearanim SPE_ANI_SPARKLE; anim SPE_ANI_HANDLEJIGGLE
on CUSTOM SPE_UNIQUEPUZZLE_COMPLETED:
    done
    set SPE_GRID_MASK VISIBLE
    set SPE_NICHE ACTIVE
reward SPE_NICHE INV_WINDINGKEY
