# Gorvane's name and its two versions, written here and nowhere else. The build
# generates GorvaneVersion.h from them, which the descriptor, the about text and
# the Windows version resource read.
set(GORVANE_NAME "Gorvane")
# The DLL's file and product version, in its version resource.
set(GORVANE_FILE_VERSION 1.0.0.5)
# The version text the host reads in the descriptor, also shown on the settings page.
set(GORVANE_VERSION_TEXT "1.1.1")
