scene PAB "Study"
# The study's computer asks for the code on the back of the missing portrait; once it is in,
# the diary names the ferryman and the boathouse opens on the map.

object PAB_BACK 0 0 look=backdrop palette="#4a4c5a"
object PAB_PAINTINGEMPTY 120 90 size=160x200 look=emptyframe state=ACTIVE_PUZZLE
object PAB_PORTRAIT 120 90 size=160x200 look=portrait state=INVISIBLE
object PAB_COMPUTER 560 330 size=200x160 look=engine state=ACTIVE_ZOOM
popup PAB_COM h640 at=60,130:
    object PAB_COMBACK 60 130 size=640x480 look=screen state=VISIBLE
    object PAB_COMLOGINPAGE 100 160 size=560x420 look=login text="" state=VISIBLE
    for n in 1..4:
        object PAB_COMDIGIT{n}_MASK {230 + 70 * n} 330 size=60x80 mask state=ACTIVE_POINT
object PAB_PHONOGRAPH 820 380 size=140x160 look=gramophone state=ACTIVE_TALK
object PAB_POSTCARD 420 560 size=50x35 look=photocard state=ACTIVE
object PAB_PAINTING 780 90 size=160x120 look=painting state=ACTIVE
addon Login
# What the computer shows: its login page and, once in, the appointment book whose owner's name
# it types over with the player's.
string PAB_STRING_LOGIN "MOSSBROOK MANOR - ENTER CODE"
string PAB_STRING_APPTS_HEADER "APPOINTMENTS\nHester Mossbrook"
string PAB_STRING_APPTS_LIST "Mon  Clock cabinet: oil the drawers\nTue  Ferryman: one token, bell rope\nWed  Boathouse, prow carving\nThu  Gallery: wind the Heartwood"
string PAB_STRING_DELETED_NAME "Hester"
point PAB_POINT_USER_NAME 240 244
string STR_PUZZLE_HELP "Click a wheel to turn its digit. The code hides behind a portrait."

exit RIGHT BMB rect=936,236,1014,545
# A solved close-up is still a way in, but sparkles no more.
exit PUZZLE PCC rect=300,520,420,640 if "PCC_PHITPUZZLE_COMPLETED != TRUE"
exit ZOOM PCC rect=300,520,420,640 if "PCC_PHITPUZZLE_COMPLETED == TRUE"
exit ZOOM SPD rect=20,420,160,600

flag PAB_DIARY_READ
flag PAB_PHONO
flag PAB_BROCHURE_TAKEN
opener PAB_COMPUTER PAB_COM
on CLICK PAB_COMPUTER if "PAB_LOGIN_PUZZLE_COMPLETED != TRUE": skip on
on DROP PAB_PAINTINGEMPTY if "HELD == INV_PORTRAIT": use INV_PORTRAIT; set PAB_PAINTINGEMPTY INVISIBLE; set PAB_PORTRAIT ACTIVE_INFO
on CLICK PAB_PAINTINGEMPTY: text "An empty frame. A portrait is missing."
on CLICK PAB_PORTRAIT: text "On its back, in pencil: 8053."
on CUSTOM PAB_NEED_CODE: text "The login wants a code."
for n in 1..4:
    flag PAB_COMDIGIT{n}_VALUE
on CUSTOM PAB_LOGIN_PUZZLE_COMPLETED:
    done
    set PAB_COMLOGINPAGE INVISIBLE
    for n in 1..4:
        set PAB_COMDIGIT{n}_MASK INVISIBLE
    lockzoom
on CUSTOM PAB_CLOSE_COMPUTER_POPUP if "PAB_COM == VISIBLE":
    closezoom
    if "PAB_DIARY_READ != TRUE":
        give INV_FERRYTOKEN at PAB_COMPUTER
        set PAB_DIARY_READ TRUE
        set PAB_COMPUTER VISIBLE
# A skip logs in with the code and hands over what the diary gives.
on SKIP PAB:
    once PAB_LOGIN_PUZZLE_COMPLETED
    set PAB_COMDIGIT1_VALUE COUNTER_8
    set PAB_COMDIGIT2_VALUE UNDEFINED
    set PAB_COMDIGIT3_VALUE COUNTER_5
    set PAB_COMDIGIT4_VALUE COUNTER_3
    set PAB_COMLOGINPAGE INVISIBLE
    for n in 1..4:
        set PAB_COMDIGIT{n}_MASK INVISIBLE
    closezoom
    give INV_FERRYTOKEN at PAB_COMPUTER
    set PAB_DIARY_READ TRUE
    set PAB_COMPUTER VISIBLE
on CLICK PAB_PHONOGRAPH:
    if "PAB_PHONO != TRUE":
        voice VO_AUNT_PHONOGRAPH
        sub "Aunt\Phonograph.xml" PAB_SUB_PHONO notify
        timer PAB_TMR_PHONO 7500
        set PAB_PHONO TRUE
    else:
        stopvoice
        endtimer PAB_TMR_PHONO
on TIMER_END PAB_TMR_PHONO:
    set PAB_PHONO FALSE
    if "PAB_BROCHURE_TAKEN != TRUE":
        brochure BROCHURE_PA
        set PAB_BROCHURE_TAKEN TRUE
on EXIT_SCREEN PAB: cleartimer PAB_TMR_PHONO
journal postcard POSTCARD_PA PAB_POSTCARD
journal painting IMG_JOURNAL_PAINTING_PAF PAB_PAINTING
