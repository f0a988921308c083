; The Windows installer of kio: the programs, the demo data (read-only; kio copies it to the
; user's Documents\kio on its first start) and the guide to Program Files\kio, Start-menu
; entries for all users, and an uninstaller in Add/Remove Programs. Pages in Chinese or
; English, as Windows speaks. scripts/package-windows.sh makes it with makensis and these
; defines:
;   VERSION    the version shown, 1.0.0.1
;   VIVERSION  the same with four numbers, for the file's version resource
;   STAGE      the folder holding what is installed, as in the zip
;   OUTFILE    the installer to write
; kio.exe is installed, and gets its Start-menu entry, when the stage holds one.

Unicode true
Target amd64-unicode
ManifestDPIAware true
ManifestSupportedOS all
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\kio"
!define PUBLISHER "kio"

Name "kio ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\kio"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "kio ${VERSION}"

VIProductVersion "${VIVERSION}"
VIFileVersion "${VIVERSION}"
VIAddVersionKey /LANG=0 "ProductName" "kio"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "kio ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the one for a Windows that speaks neither.
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

LangString GuideShortcut ${LANG_SIMPCHINESE} "kio 使用说明"
LangString GuideShortcut ${LANG_ENGLISH} "kio User Guide"

Function .onInit
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetShellVarContext all
FunctionEnd

Section "kio"
    ; An earlier version's demo files are read-only and would stop the copy over them.
    RMDir /r "$INSTDIR\examples"
    RMDir /r "$INSTDIR\docs"

    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The demo data stays as installed: each user works on an own copy in Documents\kio.
    FindFirst $0 $1 "$INSTDIR\examples\*"
    ${DoWhile} $1 != ""
        ${IfNot} ${FileExists} "$INSTDIR\examples\$1\*"
            SetFileAttributes "$INSTDIR\examples\$1" READONLY
        ${EndIf}
        FindNext $0 $1
    ${Loop}
    FindClose $0

    ; Shortcuts start in the program's folder, which holds no kio.ini, so kio opens the data
    ; folder of the last run, or its own copy of the demo data the first time.
    CreateDirectory "$SMPROGRAMS\kio"
!if /FileExists "${STAGE}/kio.exe"
    CreateShortcut "$SMPROGRAMS\kio\kio.lnk" "$INSTDIR\kio.exe" "" "$INSTDIR\kio.exe" 0
!endif
    CreateShortcut "$SMPROGRAMS\kio\$(GuideShortcut).lnk" "$INSTDIR\docs\user-guide.html"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "kio"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
!if /FileExists "${STAGE}/kio.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kio.exe,0"
!endif
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes what the installer put there and nothing else: the users' copies of the demo data
; in their Documents and their remembered data folders stay.
Section "Uninstall"
    Delete "$SMPROGRAMS\kio\*.lnk"
    RMDir "$SMPROGRAMS\kio"

    Delete "$INSTDIR\kio.exe"
    Delete "$INSTDIR\kio.com"
    Delete "$INSTDIR\kio-estimate.exe"
    Delete "$INSTDIR\kio-table.exe"
    Delete "$INSTDIR\README.md"
    RMDir /r "$INSTDIR\examples"
    RMDir /r "$INSTDIR\docs"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"

    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
