# SPDX-License-Identifier: GPL-2.0-or-later
# The build step that puts the default settings where the player edits them, keeping the player's
# edits (keep_settings.cmake); the data step and the settings test's scratch build share it.
set(OMBRIX_KEEP_SETTINGS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/keep_settings.cmake)

# `settings` takes `default` when it is missing or still the default put there last time (kept as `last`).
function(ombrix_settings_rule default settings last)
  add_custom_command(
    OUTPUT ${settings}
    COMMAND ${CMAKE_COMMAND} -DDEFAULT=${default} -DSETTINGS=${settings} -DLAST=${last} -P ${OMBRIX_KEEP_SETTINGS_SCRIPT}
    DEPENDS ${default} ${OMBRIX_KEEP_SETTINGS_SCRIPT}
    COMMENT "Installing vexlin.cfg unless the player has changed it")
endfunction()
