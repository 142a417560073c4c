story "Mossbrook Manor"
# Story-wide names: the inventory items, the journal's postcards and brochures, voices, the named
# conditions of the map and the journal, and the goals. Everything else belongs to its scene's file.

# The inventory. The bar icon is the image whose id is the item's; the hand picture IMG_HAND_<item>.
item INV_BRASSKEY "Brass key" look=brasskey
item INV_FUSE "Fuse" look=glassfuse
item INV_SUNDIAL "Sundial" look=sundial
item INV_HOURGLASS "Hourglass" look=hourglass
item INV_POCKETWATCH "Pocket watch" look=watch
item INV_PENDULUMCLOCK "Pendulum clock" look=pendulumclock
item INV_MECHANICALCLOCK "Mechanical clock" look=alarmclock
item INV_DIGITALCLOCK "Digital clock" look=digits
item INV_KETTLE "Kettle" look=kettle
item INV_SCROLL "Scroll" look=scroll
item INV_STARCHART "Star chart" look=chart
item INV_PORTRAIT "Portrait" look=portrait
item INV_FERRYTOKEN "Ferry token" look=token
item INV_BOXKEY "Box key" look=smallkey
item INV_OILCAN "Oil can" look=oilcan
item INV_REDPAINT "Red paint" look=paintred colour=red
item INV_YELLOWPAINT "Yellow paint" look=paintyellow colour=yellow
item INV_BLUEPAINT "Blue paint" look=paintblue colour=blue
item INV_HEARTGEAR "Heart gear" look=gear
item INV_WINDINGKEY "Winding key" look=windingkey

# Journal items taken in the scenes.
postcard POSTCARD_BM
postcard POSTCARD_OS
postcard POSTCARD_PA
postcard POSTCARD_SJ
brochure BROCHURE_OS
brochure BROCHURE_BP1
brochure BROCHURE_SJ
brochure BROCHURE_PA

# Voices of the great-aunt.
sound VO_AUNT_PORTRAIT voice
sound VO_AUNT_PHONOGRAPH voice

# The map's hubs open with these.
cond COND_HUB_BM "STATE_TABLE_LOADED == TRUE"
cond COND_HUB_OS "BMB_LETTER_READ == TRUE"
cond COND_HUB_PA "BMB_LETTER_READ == TRUE"
cond COND_HUB_BP "BMH_WIREPUZZLE_COMPLETED == TRUE"
cond COND_HUB_SJ "PAB_DIARY_READ == TRUE"
cond COND_HUB_LOCKED "STATE_TABLE_LOADED == FALSE"
cond COND_MAP_LABELS "BMB_VISITED == TRUE"

# The travel map: a hub per district with its picture's place on the map and the cond that
# unlocks it; its sections are markers on the hub's blueprint with the scenes that lie there.
# The twelve districts the demo does not visit stay locked.
hub BM "Mossbrook Manor" 30 40 unlock=COND_HUB_BM
hub OS "Orangery Square" 230 40 unlock=COND_HUB_OS
hub PA "Parsonage Lane" 430 40 unlock=COND_HUB_PA
hub BP "Bell Parlour" 630 40 unlock=COND_HUB_BP
hub SJ "St. John's Landing" 830 40 unlock=COND_HUB_SJ
hub AB "Abbey Bridge" 30 220 unlock=COND_HUB_LOCKED
hub CG "Copper Green" 230 220 unlock=COND_HUB_LOCKED
hub GT "Gate Tower" 430 220 unlock=COND_HUB_LOCKED
hub HP "Hop Pasture" 630 220 unlock=COND_HUB_LOCKED
hub LM "Lower Mill" 830 220 unlock=COND_HUB_LOCKED
hub PC "Pike Crossing" 30 400 unlock=COND_HUB_LOCKED
hub SP "Sheep Pens" 230 400 unlock=COND_HUB_LOCKED
hub SY "Shipyard" 430 400 unlock=COND_HUB_LOCKED
hub TB "Tannery Bank" 630 400 unlock=COND_HUB_LOCKED
hub TL "Tollhouse" 830 400 unlock=COND_HUB_LOCKED
hub TS "Town Square" 30 580 unlock=COND_HUB_LOCKED
hub WA "Weir Alley" 230 580 unlock=COND_HUB_LOCKED
section BM 360 300 BMB BMF
section BM 620 460 BMH BMG
section OS 320 280 OSA WAF TSB
section OS 660 400 OSB OSD SYD OSC
section PA 500 360 PAB PCC SPD
section BP 500 320 BPG BPI BPJ SPE BPE
section SJ 480 380 SJA SJC GTD SJB
section AB 500 360 ABA
section CG 500 360 CGA
section GT 500 360 GTA
section HP 500 360 HPA
section LM 500 360 LMA
section PC 500 360 PCA
section SP 500 360 SPA
section SY 500 360 SYA
section TB 500 360 TBA
section TL 500 360 TLA
section TS 500 360 TSA
section WA 500 360 WAA

# The journal's items count as collected with these.
cond COND_JOURNAL_OPENING_LETTER_BM "BMB_LETTER_READ == TRUE"
cond COND_JOURNAL_JULIA_LETTER_BM "BMB_TELEGRAM_READ == TRUE"
cond COND_JOURNAL_CLUE_BM "BMB_CLUE == TRUE"
cond COND_JOURNAL_CLUE_BP "BPD_TABLEZOOM_MASK == INVISIBLE"
cond COND_JOURNAL_PAINTING_OS "OSB_PAINTING_TAKEN == TRUE"
cond COND_JOURNAL_PAINTING_BP "BPG_PAINTING_TAKEN == TRUE"
cond COND_JOURNAL_PAINTING_PA "PAB_PAINTING_TAKEN == TRUE"

# The goals, in story order.
goal "Read Hester's letter" if "BMB_LETTER_READ != TRUE":
    question "Where is it?":
        answer "On the hall table."
goal "Bring back the power" if "BMB_LETTER_READ == TRUE and BMH_WIREPUZZLE_COMPLETED != TRUE":
    question "How do I open the fuse box?":
        answer "A key hides in a coat pocket." if "BMB_FUSEBOX_OPEN != TRUE"
        answer "Fit four fuses, then turn the wires."
    question "Where are the fuses?":
        answer "One in the coat, three in the cloakroom."
goal "Find the six lost clocks" if "WAE_GOAL_FIND_STOPS == TRUE and BPG_CLOCK_PUZZLE_COMPLETED != TRUE":
    question "Which drawer?":
        answer "Oldest to newest: sun, sand, pocket, pendulum, gears, digits."
goal "Start the study's engine" if "PAB_VISITED == TRUE and PAB_LOGIN_PUZZLE_COMPLETED != TRUE":
    question "What is the code?":
        answer "A portrait is missing here." if "PAB_PAINTINGEMPTY != INVISIBLE"
        answer "Read the portrait's back."
goal "Reach the boathouse" if "PAB_DIARY_READ == TRUE and SJA_VISITED != TRUE":
    question "How?":
        answer "Open the map."
goal "Wind the Heartwood Clock" if "BPG_CLOCK_PUZZLE_COMPLETED == TRUE":
    question "What does it need?":
        answer "Its heart gear and the winding key."
goal "Fill the journal" if "BMB_LETTER_READ == TRUE" silent:
    question "What is missing?":
        answer "Postcards, brochures and paintings."
