scene PCC "Block Tray"
# Thirteen blocks fill the 9 x 5 tray at (295, 250) exactly; when it is full, the drawer under
# the tray opens on the pocket watch.

object PCC_BACK 0 0 look=backdrop art="backdrop traydesk"
# The tray the blocks fill.
object PCC_TRAY 295 250 size=450x250 look=tray pattern=........./........./........./........./......... colour="#6a5038" state=VISIBLE
# The pieces wait beside the tray, below the button bar; each picture is 50 px a cell plus 14, as the puzzle draws it,
# and shows the piece's own cells.
object PCC_BOX1 10 390 size=114x100 look=block cells=XX/XX state=ACTIVE_POSITION
object PCC_BOX2 10 60 size=114x150 look=block cells=XX/XX/XX state=ACTIVE_POSITION
object PCC_BOX3 10 330 size=164x50 look=block cells=XXX state=ACTIVE_POSITION
object PCC_BOX4 184 330 size=64x50 look=block cells=X state=ACTIVE_POSITION
object PCC_BOX5 184 220 size=64x100 look=block cells=X/X state=ACTIVE_POSITION
object PCC_BOX6 134 390 size=64x50 look=block cells=X state=ACTIVE_POSITION
object PCC_BOX7 134 60 size=114x150 look=block cells=.X/XX/XX state=ACTIVE_POSITION
object PCC_BOX8 884 60 size=114x100 look=block cells=XX/XX state=ACTIVE_POSITION
object PCC_BOX9 760 220 size=164x50 look=block cells=XXX state=ACTIVE_POSITION
object PCC_BOX10 760 280 size=114x50 look=block cells=XX state=ACTIVE_POSITION
object PCC_BOX11 884 280 size=64x100 look=block cells=X/X state=ACTIVE_POSITION
object PCC_BOX12 760 60 size=114x150 look=block cells=XX/XX/XX state=ACTIVE_POSITION
object PCC_BOX13 10 220 size=164x100 look=block cells=XXX/XXX state=ACTIVE_POSITION
for n in 1..13:
    flag PCC_PIECE{n}_LOCKED state=FALSE
object PCC_WATCH 480 540 size=80x80 look=watch art=pocketwatch state=INVISIBLE
addon Phit
string STR_PUZZLE_HELP "Fit all thirteen blocks into the tray. A block dropped near a free place snaps into it."
exit DOWN PAB

closeup PCC_PHITPUZZLE_COMPLETED
on CUSTOM PCC_PHITPUZZLE_COMPLETED:
    done
    for n in 1..13:
        set PCC_BOX{n} VISIBLE_POSITION
    set PCC_WATCH ACTIVE
reward PCC_WATCH INV_POCKETWATCH
