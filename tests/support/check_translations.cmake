# Fails unless the program's translation is complete: lupdate, run over the sources into a copy of
# the committed .ts file, must give that file unchanged (no text missing from it, none that the
# sources no longer hold), and every text in it must have a finished translation.
# Arguments: LUPDATE (the program), TS_FILE, SOURCES_LIST (a file naming the sources, one a
# line), OPTIONS (lupdate's options, a list), WORK_DIR (where the copy is made).
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
get_filename_component(ts_name "${TS_FILE}" NAME)
set(copy "${WORK_DIR}/${ts_name}")
file(COPY_FILE "${TS_FILE}" "${copy}")
execute_process(COMMAND "${LUPDATE}" ${OPTIONS} "@${SOURCES_LIST}" -ts "${copy}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${result}):\n${output}")
endif()

file(READ "${TS_FILE}" committed)
file(READ "${copy}" updated)
set(faults "")
# Each message whose translation is unfinished, vanished or obsolete, with its source text.
string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<comment>[^<]*</comment>[^<]*)?<translation type=\"[a-z]+\""
    marked "${updated}")
foreach(message IN LISTS marked)
    string(REGEX REPLACE "^<source>([^<]*)</source>.*type=\"([a-z]+)\"$" "\\2: \\1" line "${message}")
    string(APPEND faults "  ${line}\n")
endforeach()
if(NOT committed STREQUAL updated AND faults STREQUAL "")
    string(APPEND faults "  ${ts_name} is not as lupdate writes it: see ${copy}\n")
endif()
if(NOT faults STREQUAL "")
    message(FATAL_ERROR "The translation is not complete (build the target update_translations, "
        "then translate what it marks unfinished in ${TS_FILE}):\n${faults}")
endif()
