# SPDX-License-Identifier: GPL-2.0-or-later
# Puts the default settings beside the program without losing a player's edits: a missing file, or one
# that still reads as the default put there last time, takes the new default; any other file stays.
#   cmake -DDEFAULT=<new default> -DSETTINGS=<the player's file> -DLAST=<the default put there last> -P keep_settings.cmake
foreach(name DEFAULT SETTINGS LAST)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "keep_settings.cmake needs -D${name}=")
  endif()
endforeach()

set(replace FALSE)
if(NOT EXISTS "${SETTINGS}")
  set(replace TRUE)
elseif(EXISTS "${LAST}")
  file(SHA256 "${SETTINGS}" settings_hash)
  file(SHA256 "${LAST}" last_hash)
  if(settings_hash STREQUAL last_hash)
    set(replace TRUE)
  endif()
endif()

if(replace)
  configure_file("${DEFAULT}" "${SETTINGS}" COPYONLY)
else()
  file(SHA256 "${SETTINGS}" settings_hash)
  file(SHA256 "${DEFAULT}" default_hash)
  if(NOT settings_hash STREQUAL default_hash)
    message(STATUS "Keeping the player's ${SETTINGS} (the default is ${DEFAULT})")
  endif()
  # Newer than the default, so the build does not ask again until the default changes.
  file(TOUCH_NOCREATE "${SETTINGS}")
endif()
configure_file("${DEFAULT}" "${LAST}" COPYONLY)
