; SPDX-License-Identifier: GPL-2.0-or-later
; The Windows installer: a welcome, the licence, the folder, the game under Program Files with a
; Start-menu entry, and a finish page that can start the game; our icon and version information on
; setup.exe. The uninstaller removes what the installer put there and what the game itself writes
; in its folder (its log and best scores, with their companions); the player's %APPDATA%\Ombrix stays.
; makensis -DVERSION=... -DOUTFILE=... -DFILES=install.nsh -DUNFILES=uninstall.nsh -DICON=ombrix.ico
;          -DLICENCE=COPYING.txt -DSIZE_KB=... ombrix.nsi
; A 64-bit installer: a 32-bit one would need 32-bit Windows support that a 64-bit-only Wine lacks.
Target amd64-unicode
!include "MUI2.nsh"

!define PUBLISHER "The Ombrix developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ombrix"

Name "Ombrix"
Caption "Ombrix ${VERSION} Setup"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Ombrix"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ManifestDPIAware true
BrandingText "Ombrix ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Ombrix"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Ombrix ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "GNU General Public License, version 2 or later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This installs Ombrix ${VERSION}, a falling-block puzzle game, on your computer.$\r$\n$\r$\nYour settings, best scores and log will be kept in your own folder, %APPDATA%\Ombrix.$\r$\n$\r$\n$_CLICK"
!define MUI_FINISHPAGE_RUN "$INSTDIR\ombrix.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Run Ombrix"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the README"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Ombrix"
  SetRegView 64
  SetShellVarContext all
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Ombrix.lnk" "$INSTDIR\ombrix.exe" "" "$INSTDIR\ombrix.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Ombrix"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ombrix.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\Ombrix.lnk"
  ; What the game writes in its own folder when it may (a folder made writable for it).
  Delete "$INSTDIR\data\vexlin.log"
  Delete "$INSTDIR\data\scores.txt"
  Delete "$INSTDIR\data\scores.txt.new"
  Delete "$INSTDIR\data\scores.txt.bad"
  Delete "$INSTDIR\ombrix-write-probe.tmp"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
