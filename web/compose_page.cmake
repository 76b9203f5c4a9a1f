# cmake -DPAGE=page.html -DRUNNER=orvan-web.js -DOUTPUT=orvan-web.html -P compose_page.cmake
# Puts the runner's script into the page in place of its marker. The runner's text may not
# end the script element it is put in.
file(READ ${PAGE} page)
file(READ ${RUNNER} runner)
string(TOLOWER "${runner}" lower)
string(FIND "${lower}" "</script" ends_script)
string(FIND "${lower}" "<!--" opens_comment)
string(FIND "${runner}" "@ORVAN_PROGRAM@" program_marker)
if(NOT ends_script EQUAL -1 OR NOT opens_comment EQUAL -1 OR NOT program_marker EQUAL -1)
  message(FATAL_ERROR "${RUNNER} holds </script, <!-- or the program's marker: it cannot be put in the page")
endif()
string(FIND "${page}" "@ORVAN_RUNNER@" marker)
if(marker EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no @ORVAN_RUNNER@ marker")
endif()
string(REPLACE "@ORVAN_RUNNER@" "${runner}" page "${page}")
file(WRITE ${OUTPUT}.part "${page}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
