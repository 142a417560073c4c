scene OSD "Stone Tablet"
# The word search on the tablet. Without the scroll the tablet plays its movie and sends the
# player back; with the scroll laid on it, six words are found and the parchment gives the chart.

object OSD_BACK 0 0 look=backdrop
object OSD_KEYUP 127 117 size=450x486 look=tablet state=VISIBLE
object OSD_KEYMID 127 117 size=450x486 look=tablet puzzle
object OSD_KEYSINK 127 117 size=450x486 look=tablet puzzle
object OSD_PAPER 141 122 size=440x480 look=parchment puzzle
object OSD_COVER 141 100 size=440x40 look=cover puzzle
object OSD_CLUES 730 120 size=250x360 look=scroll state=INVISIBLE
object OSD_TABLET_MASK 127 117 size=450x486 mask state=ACTIVE_PUZZLE
object OSD_STARCHART 300 300 size=120x90 look=chart state=INVISIBLE
fx OSD_MOVIE_TABLET movie file=OsdTablet.ivf at=352,264
# The puzzle's own effect; it reports its end to the scene.
fx OSD_ANI_MOVIE_PARCHMENT runtime
addon Hieroglyph
exit DOWN OSB

flag OSD_SHOW_MOVIE1
on ENTER_SCREEN OSD if "OSD_PUZZLE_COMPLETED != TRUE and (INV_SCROLL == INVENTORY or OSD_CLUES == VISIBLE)": skip on
on CUSTOM OSD_START_MOVIE if "OSD_SHOW_MOVIE1 != TRUE": movie OSD_MOVIE_TABLET notify; set OSD_SHOW_MOVIE1 TRUE
on CUSTOM OSD_START_MOVIE if "OSD_SHOW_MOVIE1 == TRUE": text "The tablet is silent."
on MOVIE_END OSD_MOVIE_TABLET: goto OSB
on CUSTOM OSD_NEED_SCROLL: text "Its words need a key."
on DROP OSD_TABLET_MASK if "HELD == INV_SCROLL": use INV_SCROLL; set OSD_CLUES VISIBLE; set OSD_TABLET_MASK INVISIBLE; skip on
on CUSTOM OSD_PUZZLE_COMPLETED: done
on ANIMATION_END OSD_ANI_MOVIE_PARCHMENT: set OSD_STARCHART ACTIVE
reward OSD_STARCHART INV_STARCHART
