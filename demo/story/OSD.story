scene OSD "Stone Tablet"
# The word search on the tablet. Without the scroll the tablet plays its movie and sends the
# player back; with the scroll laid on it, six words are found and the parchment gives the chart.

object OSD_BACK 0 0 look=backdrop art="backdrop tablet"
object OSD_KEYUP 127 117 size=450x486 look=tablet art=tablet state=VISIBLE
object OSD_KEYMID 127 117 size=450x486 look=tablet art=tablet puzzle
object OSD_KEYSINK 127 117 size=450x486 look=tablet art=tablet puzzle
object OSD_PAPER 141 122 size=440x480 look=parchment text="" puzzle
object OSD_COVER 141 100 size=440x40 look=cover art=tablet puzzle
object OSD_CLUES 730 120 size=250x360 look=scroll text="" state=INVISIBLE
object OSD_TABLET_MASK 127 117 size=450x486 mask state=ACTIVE_PUZZLE
object OSD_STARCHART 300 300 size=120x90 look=chart art=starchart state=INVISIBLE
fx OSD_MOVIE_TABLET movie file=OsdTablet.ivf at=352,264
# The puzzle's own effect; it reports its end to the scene.
fx OSD_ANI_MOVIE_PARCHMENT runtime
addon Hieroglyph
string STR_PUZZLE_HELP "Drag across the letters of a word of the scroll, or click its first and last letter."

# What the word search draws beside the scene's objects: the tablet's alphabet, a cell's glow and
# flash, the stroke through a found word, and the outline pieces of a selection, plain and lit.
# The diagonal middles and the two lower tips reach one cell up, so they are two cells high.
string STRING_WORDSEARCH_ALPHABET "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
picture IMG_HIEROGLYPH_TILE_HIGHLIGHT 50x54 look="flat:#f4e2a880"
picture IMG_HIEROGLYPH_TILE_FOUND 50x54 look="flat:#fff0b0c0"
picture IMG_HIEROGLYPH_FOUND_LINE 100x4 look="flat:#5a3c1e"
picture IMG_WORDSEARCH_CIRCLE 50x54 look="ring:#8a5a2ac0"
picture IMG_WORDSEARCH_CIRCLE_LIGHT 50x54 look="ring:#e0b040c0"
picture IMG_WORDSEARCH_MID_H 50x54 look="flat:#8a5a2a60"
picture IMG_WORDSEARCH_MID_H_LIGHT 50x54 look="flat:#e0b04060"
picture IMG_WORDSEARCH_MID_V 50x54 look="flat:#8a5a2a60"
picture IMG_WORDSEARCH_MID_V_LIGHT 50x54 look="flat:#e0b04060"
picture IMG_WORDSEARCH_MID_D1 50x108 look="flat:#8a5a2a60"
picture IMG_WORDSEARCH_MID_D1_LIGHT 50x108 look="flat:#e0b04060"
picture IMG_WORDSEARCH_MID_D2 50x108 look="flat:#8a5a2a60"
picture IMG_WORDSEARCH_MID_D2_LIGHT 50x108 look="flat:#e0b04060"
picture IMG_WORDSEARCH_TIP_N 50x54 look="round:#8a5a2a80"
picture IMG_WORDSEARCH_TIP_N_LIGHT 50x54 look="round:#e0b04080"
picture IMG_WORDSEARCH_TIP_S 50x54 look="round:#8a5a2a80"
picture IMG_WORDSEARCH_TIP_S_LIGHT 50x54 look="round:#e0b04080"
picture IMG_WORDSEARCH_TIP_E 50x54 look="round:#8a5a2a80"
picture IMG_WORDSEARCH_TIP_E_LIGHT 50x54 look="round:#e0b04080"
picture IMG_WORDSEARCH_TIP_W 50x54 look="round:#8a5a2a80"
picture IMG_WORDSEARCH_TIP_W_LIGHT 50x54 look="round:#e0b04080"
picture IMG_WORDSEARCH_TIP_NE 50x54 look="round:#8a5a2a80"
picture IMG_WORDSEARCH_TIP_NE_LIGHT 50x54 look="round:#e0b04080"
picture IMG_WORDSEARCH_TIP_NW 50x54 look="round:#8a5a2a80"
picture IMG_WORDSEARCH_TIP_NW_LIGHT 50x54 look="round:#e0b04080"
picture IMG_WORDSEARCH_TIP_SE 50x108 look="round:#8a5a2a80"
picture IMG_WORDSEARCH_TIP_SE_LIGHT 50x108 look="round:#e0b04080"
picture IMG_WORDSEARCH_TIP_SW 50x108 look="round:#8a5a2a80"
picture IMG_WORDSEARCH_TIP_SW_LIGHT 50x108 look="round:#e0b04080"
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
