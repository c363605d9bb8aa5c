; The Windows installer of Lorvane (makensis, from `make package-windows`):
; the window lorvane.exe, lorvane-convert.exe, the icon and the README, for
; all users (Program Files) or for the current user alone (the user's own
; programs folder); a Start-menu entry; the log file types; and an entry
; with an uninstaller in the system's list of programs. The program that
; opens .kml files is left as it is.
;
; Defined by the caller: VERSION, WINDOW and CONVERTER (the .exe files),
; ICON, README, OUTFILE.
;
; Command line: /S installs silently; /AllUsers or /CurrentUser chooses
; for whom (without either, an administrator is asked and a user installs
; for themselves). The uninstaller takes /S too, and /RemoveOptions to
; remove the stored options as well (which it otherwise keeps).

; A 64-bit installer for a 64-bit program: Program Files and the registry
; are then the 64-bit ones without further ado.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel highest

!include FileFunc.nsh
!include LogicLib.nsh

!define PRODUCT "Lorvane"
!define PUBLISHER "Kestrow"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lorvane"
!define OPTIONS_KEY "Software\Kestrow\Lorvane"
!define CLASSES "Software\Classes"
!define NMEA_TYPE "Lorvane.NmeaLog"
!define NAVI_TYPE "Lorvane.NaviLog"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Makes the installation for all users (HKLM, Program Files, the common
; Start menu) or for the current user (HKCU, the user's own folders); SHCTX
; and the shell folders follow.
!macro ForWhom allUsers
  ${If} ${allUsers} == 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
!macroend

Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    StrCpy $R2 1
  ${Else}
    ClearErrors
    ${GetOptions} $R0 "/CurrentUser" $R1
    ${IfNot} ${Errors}
      StrCpy $R2 0
    ${Else}
      ; Unasked, an administrator is offered the installation for everyone;
      ; anyone else installs for themselves.
      UserInfo::GetAccountType
      Pop $R3
      StrCpy $R2 0
      ${If} $R3 == "Admin"
        MessageBox MB_YESNO|MB_ICONQUESTION "Install ${PRODUCT} for all users of this computer?$\n$\n(No installs it for you alone.)" /SD IDYES IDNO +2
        StrCpy $R2 1
      ${EndIf}
    ${EndIf}
  ${EndIf}
  !insertmacro ForWhom $R2
  ${If} $R2 == 1
    StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
  ${Else}
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
  ${EndIf}
FunctionEnd

; A log file type that opens with the window, which converts the log and
; opens its document. The extension's own default is taken only where no
; other program has it.
!macro RegisterLogType extension type description
  ReadRegStr $0 SHCTX "${CLASSES}\${extension}" ""
  ${If} $0 == ""
    WriteRegStr SHCTX "${CLASSES}\${extension}" "" "${type}"
  ${EndIf}
  WriteRegStr SHCTX "${CLASSES}\${extension}\OpenWithProgids" "${type}" ""
  WriteRegStr SHCTX "${CLASSES}\${type}" "" "${description}"
  WriteRegStr SHCTX "${CLASSES}\${type}\DefaultIcon" "" "$INSTDIR\lorvane.exe,0"
  WriteRegStr SHCTX "${CLASSES}\${type}\shell\open\command" "" '"$INSTDIR\lorvane.exe" "%1"'
!macroend

!macro UnregisterLogType extension type
  ReadRegStr $0 SHCTX "${CLASSES}\${extension}" ""
  ${If} $0 == "${type}"
    DeleteRegValue SHCTX "${CLASSES}\${extension}" ""
  ${EndIf}
  DeleteRegValue SHCTX "${CLASSES}\${extension}\OpenWithProgids" "${type}"
  DeleteRegKey /ifempty SHCTX "${CLASSES}\${extension}\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "${CLASSES}\${extension}"
  DeleteRegKey SHCTX "${CLASSES}\${type}"
!macroend

Section "Lorvane"
  SetOutPath "$INSTDIR"
  File "/oname=lorvane.exe" "${WINDOW}"
  File "/oname=lorvane-convert.exe" "${CONVERTER}"
  File "/oname=lorvane.ico" "${ICON}"
  File "/oname=README.md" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\lorvane.exe" "" "$INSTDIR\lorvane.exe" 0

  ; NMEA logs (*.nmea, *.nme) open with Lorvane. A navigation log ends in
  ; .navi.log, and Windows tells types apart by the last extension alone:
  ; Lorvane joins the programs that offer to open .log files, and the
  ; system's own program for them stays.
  !insertmacro RegisterLogType ".nmea" "${NMEA_TYPE}" "NMEA GPS log"
  !insertmacro RegisterLogType ".nme" "${NMEA_TYPE}" "NMEA GPS log"
  WriteRegStr SHCTX "${CLASSES}\.log\OpenWithProgids" "${NAVI_TYPE}" ""
  WriteRegStr SHCTX "${CLASSES}\${NAVI_TYPE}" "" "Navigation device log"
  WriteRegStr SHCTX "${CLASSES}\${NAVI_TYPE}\DefaultIcon" "" "$INSTDIR\lorvane.exe,0"
  WriteRegStr SHCTX "${CLASSES}\${NAVI_TYPE}\shell\open\command" "" '"$INSTDIR\lorvane.exe" "%1"'
  WriteRegStr SHCTX "${CLASSES}\Applications\lorvane.exe\SupportedTypes" ".nmea" ""
  WriteRegStr SHCTX "${CLASSES}\Applications\lorvane.exe\SupportedTypes" ".nme" ""
  WriteRegStr SHCTX "${CLASSES}\Applications\lorvane.exe\SupportedTypes" ".log" ""
  WriteRegStr SHCTX "${CLASSES}\Applications\lorvane.exe\shell\open\command" "" '"$INSTDIR\lorvane.exe" "%1"'

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\lorvane.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0

  ; The shell shows the new file types at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Function un.onInit
  ; Installed for all users when the machine's list names this folder.
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 == $INSTDIR
    StrCpy $R2 1
  ${Else}
    StrCpy $R2 0
  ${EndIf}
  !insertmacro ForWhom $R2
FunctionEnd

Section "Uninstall"
  Delete "$INSTDIR\lorvane.exe"
  Delete "$INSTDIR\lorvane-convert.exe"
  Delete "$INSTDIR\lorvane.ico"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  !insertmacro UnregisterLogType ".nmea" "${NMEA_TYPE}"
  !insertmacro UnregisterLogType ".nme" "${NMEA_TYPE}"
  DeleteRegValue SHCTX "${CLASSES}\.log\OpenWithProgids" "${NAVI_TYPE}"
  DeleteRegKey /ifempty SHCTX "${CLASSES}\.log\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "${CLASSES}\.log"
  DeleteRegKey SHCTX "${CLASSES}\${NAVI_TYPE}"
  DeleteRegKey SHCTX "${CLASSES}\Applications\lorvane.exe"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"

  ; The options belong to the user and outlive the program, unless asked.
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/RemoveOptions" $R1
  ${IfNot} ${Errors}
    DeleteRegKey HKCU "${OPTIONS_KEY}"
  ${Else}
    MessageBox MB_YESNO|MB_ICONQUESTION "Remove your ${PRODUCT} options as well?" /SD IDNO IDNO +2
    DeleteRegKey HKCU "${OPTIONS_KEY}"
  ${EndIf}
  DeleteRegKey /ifempty HKCU "Software\Kestrow"

  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
