# cmake -DSOURCE=<file> -DDEST_DIR=<folder> -P CopyIfPresent.cmake
# Copies the file into the folder (made when missing) when it exists and differs;
# warns when it is missing.
if(EXISTS "${SOURCE}")
  get_filename_component(name "${SOURCE}" NAME)
  file(MAKE_DIRECTORY "${DEST_DIR}")
  file(COPY_FILE "${SOURCE}" "${DEST_DIR}/${name}" ONLY_IF_DIFFERENT)
else()
  message(WARNING "${SOURCE} is missing: the dist folder has no ranking file yet")
endif()
