; SPDX-License-Identifier: GPL-2.0-or-later
; The Windows installer: the game under Program Files, a Start-menu entry with its icon, and an
; uninstaller that removes what the installer put there. The player's log and settings stay in
; %APPDATA%\Ombrix, which the game itself made.
; makensis -DVERSION=... -DOUTFILE=... -DFILES=install.nsh -DUNFILES=uninstall.nsh ombrix.nsi
; A 64-bit installer: a 32-bit one would need 32-bit Windows support that a 64-bit-only Wine lacks.
Target amd64-unicode
Name "Ombrix ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Ombrix"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ombrix"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Ombrix"
  SetRegView 64
  SetShellVarContext all
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Ombrix.lnk" "$INSTDIR\ombrix.exe" "" "$INSTDIR\ombrix.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Ombrix"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ombrix.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\Ombrix.lnk"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
