# Two libraries that link each other: the graph check must refuse it.
set(QG_LIBRARIES qg_low qg_high)
set(QG_LINKS_qg_low qg_high)
set(QG_FOLDERS_qg_low ${SOURCE_DIR}/low)
set(QG_LINKS_qg_high qg_low)
set(QG_FOLDERS_qg_high ${SOURCE_DIR}/high)
