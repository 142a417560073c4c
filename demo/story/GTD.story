scene GTD "Ferryman's Box"
# Seven coins, heads 1 3 5 7 and tails 2 4 6; five marked coins flip together. All tails opens the
# box. The lid needs the small key from the seal board.

object GTD_BACK 0 0 look=backdrop art="backdrop ferrybox"
object GTD_LID 300 120 size=420x80 look=lid art=lid state=ACTIVE_PUZZLE
for n in 1..7:
    object GTD_COIN{n}_MASK {190 + 90 * n} 360 size=80x80 mask state=INVISIBLE
    object GTD_GLOWCOIN{n} {180 + 90 * n} 350 size=100x100 look=glow state=INVISIBLE
    # A coin turning over, played once on the coin itself.
    fx GTD_ANI_HEADSPIN{n} sprite at={190 + 90 * n},360 src=GTD_SPINHEADS loops=1
    fx GTD_ANI_TAILSPIN{n} sprite at={190 + 90 * n},360 src=GTD_SPINTAILS loops=1
    fx GTD_ANI_GLOWCOIN{n} effect
object GTD_HEAD1 280 360 size=80x80 look=coin art="coin heads" colour="#d8b040" state=VISIBLE
object GTD_HEAD2 370 360 size=80x80 look=coin art="coin heads" colour="#d8b040" state=INVISIBLE
object GTD_HEAD3 460 360 size=80x80 look=coin art="coin heads" colour="#d8b040" state=VISIBLE
object GTD_HEAD4 550 360 size=80x80 look=coin art="coin heads" colour="#d8b040" state=INVISIBLE
object GTD_HEAD5 640 360 size=80x80 look=coin art="coin heads" colour="#d8b040" state=VISIBLE
object GTD_HEAD6 730 360 size=80x80 look=coin art="coin heads" colour="#d8b040" state=INVISIBLE
object GTD_HEAD7 820 360 size=80x80 look=coin art="coin heads" colour="#d8b040" state=VISIBLE
object GTD_TAIL1 280 360 size=80x80 look=coin art="coin tails" colour="#9aa4b0" state=INVISIBLE
object GTD_TAIL2 370 360 size=80x80 look=coin art="coin tails" colour="#9aa4b0" state=VISIBLE
object GTD_TAIL3 460 360 size=80x80 look=coin art="coin tails" colour="#9aa4b0" state=INVISIBLE
object GTD_TAIL4 550 360 size=80x80 look=coin art="coin tails" colour="#9aa4b0" state=VISIBLE
object GTD_TAIL5 640 360 size=80x80 look=coin art="coin tails" colour="#9aa4b0" state=INVISIBLE
object GTD_TAIL6 730 360 size=80x80 look=coin art="coin tails" colour="#9aa4b0" state=VISIBLE
object GTD_TAIL7 820 360 size=80x80 look=coin art="coin tails" colour="#9aa4b0" state=INVISIBLE
object GTD_PAINT 460 520 size=60x80 look=paintblue state=INVISIBLE
addon CoinFlip
picture GTD_SPINHEADS 320x80 look=puzzle label="coinspin heads"
picture GTD_SPINTAILS 320x80 look=puzzle label="coinspin tails"
string STR_PUZZLE_HELP "Mark five coins and they turn over together. Show every coin's tail."
exit DOWN SJA

flag GTD_COINFLIPPUZZLE_STARTED
closeup GTD_COINFLIPPUZZLE_COMPLETED
on DROP GTD_LID if "HELD == INV_BOXKEY":
    use INV_BOXKEY
    set GTD_COINFLIPPUZZLE_STARTED TRUE
    set GTD_LID VISIBLE
    for n in 1..7:
        set GTD_COIN{n}_MASK ACTIVE_POINT
on CLICK GTD_LID: text "Locked with a small key."
on CUSTOM GTD_COINFLIPPUZZLE_COMPLETED:
    done
    for n in 1..7:
        set GTD_COIN{n}_MASK INVISIBLE
    set GTD_PAINT ACTIVE
reward GTD_PAINT INV_BLUEPAINT
