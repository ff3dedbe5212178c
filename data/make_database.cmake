# Makes the design database from the schema, only when it is missing: the file
# beside the program holds the designer's records and is never replaced.
#   cmake -DSCHEMA=... -DOUTPUT=... -DSQLITE3=... -P make_database.cmake
if(EXISTS "${OUTPUT}")
  return()
endif()
get_filename_component(dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
set(temp "${OUTPUT}.new")
file(REMOVE "${temp}")
execute_process(COMMAND "${SQLITE3}" "${temp}" INPUT_FILE "${SCHEMA}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE "${temp}")
  message(FATAL_ERROR "Could not make ${OUTPUT} from ${SCHEMA}")
endif()
file(RENAME "${temp}" "${OUTPUT}")
