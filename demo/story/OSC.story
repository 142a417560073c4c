scene OSC "Reading Nook"
# Hidden objects with a sub-scene: the box on the shelf opens on three entries of its own.

object OSC_QUILL 140 200 size=70x40 look=quill text="Quill"
object OSC_INKWELL 320 420 size=50x50 look=inkwell text="Inkwell"
object OSC_SPECTACLES 560 300 size=80x40 look=spectacles text="Spectacles"
object OSC_BOOKMARK 720 180 size=30x90 look=bookmark text="Bookmark"
object OSC_GLOBE 860 360 size=90x100 look=globe text="Globe"
object OSC_CANDLE 60 520 size=30x80 look=candle text="Candle"
object OSC_TEACUP 450 600 size=60x45 look=cup text="Teacup"
object OSC_MAGNIFIER 640 560 size=80x50 look=magnifier text="Magnifying glass"
object OSC_KEYRING 260 120 size=50x50 look=keys text="Key ring"
popup OSC_BOX box at=362,228:
    object OSC_BOXBACK 362 228 size=300x225 look=box
    object OSC_STAMP 420 280 size=40x40 look=stamp text="Stamp" blue
    object OSC_THIMBLE 520 340 size=35x35 look=thimble text="Thimble" blue
    object OSC_MARBLE 600 300 size=30x30 look=marble text="Marble" blue
object OSC_BOXOPENER 880 560 size=90x70 look=box opens=OSC_BOX
object OSC_BACK 0 0 look=backdrop
