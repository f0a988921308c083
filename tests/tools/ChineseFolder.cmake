# Makes a copy of the demo data in a folder with a Chinese name, with a part file of a Chinese
# name in it: cmake -DDEMO=... -DFOLDER=... -P ChineseFolder.cmake
file(REMOVE_RECURSE "${FOLDER}")
file(COPY "${DEMO}/" DESTINATION "${FOLDER}")
file(WRITE "${FOLDER}/方块.nc" "G92 X0 Y0\nG90 G01 X10. Y0\nX10. Y10.\nX0 Y10.\nX0 Y0\nM30\n")
