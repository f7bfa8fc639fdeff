# cmake -DSOURCE=<file> -DDESTINATION=<file> -P CopyIfAbsent.cmake
# Puts a file that ships with the program folder in place when the folder has none yet. Once there it
# is the user's (the mail template is edited in the program), so a rebuild leaves it alone.
if(NOT EXISTS "${DESTINATION}")
  file(COPY_FILE "${SOURCE}" "${DESTINATION}")
endif()
