scene OSA "Conservatory"
# The tile floor: a zoom view of twenty-five tiles to flip into the pattern of the sketch in the
# gallery; under them, a hollow with the hourglass. The way on to the library and two close-ups.

object OSA_BACK 0 0 look=backdrop palette="#a09480"
object OSA_FLOOR 300 520 size=400x150 look=tilepatch state=ACTIVE_ZOOM
popup OSA_TIL h640 at=192,100:
    object OSA_TILBACK 192 100 size=640x480 look=zoom text="" state=VISIBLE
    object OSA_HOLLOW 452 280 size=120x100 look=hollow state=INVISIBLE
    for n in 0..24:
        object OSA_T{n}_BLACK {262 + 100 * (n % 5)} {130 + 84 * (n / 5)} size=96x80 look=tile text="" colour=black state=INVISIBLE
        object OSA_T{n}_WHITE {262 + 100 * (n % 5)} {130 + 84 * (n / 5)} size=96x80 look=tile text="" colour=white state=ACTIVE_POINT
object OSA_CATALOGUE 780 470 size=70x50 look=leaflet state=ACTIVE
addon TileFlip
picture OSA_TILBLACKTILE 96x80 look="flat:#202020"
picture OSA_TILWHITETILE 96x80 look="flat:#f0ece0"
string OSA_STRING_PUZZLE_HELP "Click a tile to turn it over. The sketch of the pattern lies in the gallery."

exit LEFT BMB rect=10,236,92,540
exit RIGHT OSB rect=934,236,1014,540
exit ZOOM WAF rect=420,100,600,300
# A solved close-up is still a way in, but sparkles no more.
exit PUZZLE TSB rect=80,420,260,600 if "TSB_DIVIDEPUZZLE_COMPLETED != TRUE"
exit ZOOM TSB rect=80,420,260,600 if "TSB_DIVIDEPUZZLE_COMPLETED == TRUE"

opener OSA_FLOOR OSA_TIL
on CLICK OSA_FLOOR if "OSA_PUZZLE_COMPLETED != TRUE": skip on
on CUSTOM OSA_TILE_PUZZLE_NEED_CLUE: text "There must be a pattern for these tiles somewhere."
on CUSTOM OSA_PUZZLE_COMPLETED:
    done
    set OSA_HOLLOW ACTIVE
    sound IDR_OGG_GEAR_MOVEMENT
fn OSA_FN_SOLVE:
    for n in 0..24:
        set OSA_T{n}_BLACK INVISIBLE
        set OSA_T{n}_WHITE INVISIBLE
    set OSA_PUZZLE_COMPLETED TRUE
    set OSA_HOLLOW ACTIVE
on SKIP OSA: fn OSA_FN_SOLVE
reward OSA_HOLLOW INV_HOURGLASS
journal brochure BROCHURE_OS OSA_CATALOGUE
