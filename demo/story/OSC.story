scene OSC "Reading Nook"
# Hidden objects with a sub-scene: the box on the shelf opens on three entries of its own. The
# reward is the kettle. The backdrop is the last object; the sub-scene's picture is the first of
# its block.

object OSC_QUILL 140 200 size=70x50 look=quill text="Quill"
object OSC_INKWELL 320 420 size=50x50 look=inkwell text="Inkwell" difficulty=MEDIUM
object OSC_SPECTACLES 560 300 size=80x50 look=spectacles text="Spectacles" difficulty=HARD
object OSC_BOOKMARK 720 180 size=50x90 look=bookmark text="Bookmark" difficulty=HARD
object OSC_GLOBE 860 360 size=90x100 look=globe text="Globe"
object OSC_CANDLE 60 520 size=50x80 look=candle text="Candle" difficulty=MEDIUM
object OSC_KETTLE 450 600 size=70x60 look=kettle text="Kettle" reward=1 item=INV_KETTLE
object OSC_MAGNIFIER 640 560 size=80x50 look=magnifier text="Magnifying glass" difficulty=HARD
object OSC_KEYRING 260 120 size=50x50 look=keys text="Key ring" difficulty=MEDIUM
popup OSC_BOX box at=362,228:
    object OSC_BOXBACK 362 228 size=300x225 look=box
    object OSC_STAMP 420 280 size=50x50 look=stamp text="Stamp"
    object OSC_THIMBLE 520 340 size=50x50 look=thimble text="Thimble"
    object OSC_MARBLE 600 300 size=50x50 look=marble text="Marble"
object OSC_BOXOPENER 880 560 size=90x70 look=box opens=OSC_BOX label="Box"
# A hanging lamp in front of the scene and of the open box.
object OSC_LAMP 440 150 size=140x100 look=tiffany cover
object OSC_BACK 0 0 look=backdrop
