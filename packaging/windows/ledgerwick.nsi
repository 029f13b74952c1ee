; The Windows setup program of Ledgerwick. tools/windows-installer makes it with makensis and
; defines VERSION (0.1), VERSION4 (0.1.0.0), STAGE (the folder of the players' zip, whose files
; it installs), ICON and OUTFILE.
;
; It installs for the current user, without asking for administrator rights, into
; %LOCALAPPDATA%\Programs\Ledgerwick, or, when chosen, for all users into Program Files: then it
; starts itself again with those rights. An update goes into the folder of the installed program.
; Command line: /S silent, /ALLUSERS for all users (needs the rights), /D=FOLDER another folder.
; Its pages are German on a German Windows and English on any other.
;
; Beside the program it puts the install mark, by which the program keeps its settings in
; %APPDATA%\Ledgerwick also where its own folder can be written. Neither an update nor the
; uninstaller touches that folder.

; A 64-bit setup for the 64-bit program: it sees the system's own Program Files and registry,
; and a 32-bit Windows, where the program could not run, refuses to start it.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
; An install for the current user needs no rights; the one for all users asks for them itself.
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh

!define APP "Ledgerwick"
!define PUBLISHER "Ledgerwick developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ledgerwick"
!define UNINSTALLER "uninstall.exe"
; The name the program looks for beside its executable (kInstallMarkName in the core).
!define MARK "ledgerwick.installed"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${APP} ${VERSION}"

; The program's files, as the zip holds them: installed one by one and removed one by one, so
; that nothing else in the folder is touched.
!macro EachProgramFile DO
    !insertmacro ${DO} "ledgerwick.exe"
    !insertmacro ${DO} "LIESMICH.txt"
    !insertmacro ${DO} "LICENSE.txt"
    !insertmacro ${DO} "NOTICES.txt"
!macroend
!macro InstallFile NAME
    File "${STAGE}\${NAME}"
!macroend
!macro RemoveFile NAME
    Delete "$INSTDIR\${NAME}"
!macroend

Var AllUsers         ; 1: for all users of this computer
Var ModeGiven        ; 1: /ALLUSERS was given, so the mode page is left out
Var CommandLineDir   ; the folder of /D=, which wins over every other
Var RadioUser
Var RadioAll

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenModeGiven
!insertmacro MUI_PAGE_WELCOME
Page custom ModePage ModePageLeave
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\ledgerwick.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(StartProgram)"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishPageShow
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(SettingsStay)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for a Windows in neither language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

LangString ModeTitle ${LANG_ENGLISH} "Installation type"
LangString ModeTitle ${LANG_GERMAN} "Installationsart"
LangString ModeSubtitle ${LANG_ENGLISH} "Who should ${APP} be installed for?"
LangString ModeSubtitle ${LANG_GERMAN} "Für wen soll ${APP} installiert werden?"
LangString ModeUser ${LANG_ENGLISH} "&Just for me"
LangString ModeUser ${LANG_GERMAN} "&Nur für mich"
LangString ModeUserNote ${LANG_ENGLISH} "Into your own folder of programs. No administrator rights are needed."
LangString ModeUserNote ${LANG_GERMAN} "In Ihren eigenen Programmordner. Dazu sind keine Administratorrechte nötig."
LangString ModeAll ${LANG_ENGLISH} "For &all users of this computer"
LangString ModeAll ${LANG_GERMAN} "Für &alle Benutzer dieses Computers"
LangString ModeAllNote ${LANG_ENGLISH} "Into Program Files. Windows will ask for administrator rights."
LangString ModeAllNote ${LANG_GERMAN} "In den Ordner „Programme“. Windows fragt dazu nach Administratorrechten."
LangString ModeSettings ${LANG_ENGLISH} "Either way, each user's settings are kept in their own %APPDATA%\${APP} and stay there through updates and uninstalling."
LangString ModeSettings ${LANG_GERMAN} "So oder so stehen die Einstellungen jedes Benutzers in seinem eigenen %APPDATA%\${APP} und bleiben bei Updates und beim Deinstallieren erhalten."
LangString NoRights ${LANG_ENGLISH} "Without administrator rights, ${APP} cannot be installed for all users."
LangString NoRights ${LANG_GERMAN} "Ohne Administratorrechte kann ${APP} nicht für alle Benutzer installiert werden."
LangString UnNoRights ${LANG_ENGLISH} "${APP} is installed for all users: removing it needs administrator rights."
LangString UnNoRights ${LANG_GERMAN} "${APP} ist für alle Benutzer installiert: zum Entfernen sind Administratorrechte nötig."
LangString StartProgram ${LANG_ENGLISH} "Start ${APP}"
LangString StartProgram ${LANG_GERMAN} "${APP} starten"
LangString DesktopShortcut ${LANG_ENGLISH} "Desktop shortcut"
LangString DesktopShortcut ${LANG_GERMAN} "Verknüpfung auf dem Desktop"
LangString SettingsStay ${LANG_ENGLISH} "${APP} will be removed from the folder below. Your settings in %APPDATA%\${APP} stay."
LangString SettingsStay ${LANG_GERMAN} "${APP} wird aus dem folgenden Ordner entfernt. Ihre Einstellungen in %APPDATA%\${APP} bleiben erhalten."

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
!macro VersionKeys LANG DESCRIPTION
    VIAddVersionKey /LANG=${LANG} "ProductName" "${APP}"
    VIAddVersionKey /LANG=${LANG} "ProductVersion" "${VERSION}"
    VIAddVersionKey /LANG=${LANG} "FileVersion" "${VERSION}"
    VIAddVersionKey /LANG=${LANG} "FileDescription" "${DESCRIPTION}"
    VIAddVersionKey /LANG=${LANG} "CompanyName" "${PUBLISHER}"
    VIAddVersionKey /LANG=${LANG} "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}, MIT License"
!macroend
!insertmacro VersionKeys ${LANG_ENGLISH} "${APP} ${VERSION} Setup"
!insertmacro VersionKeys ${LANG_GERMAN} "${APP} ${VERSION} Setup"

; Whether this process has administrator rights: the account type of its token.
!macro IsAdmin RESULT
    UserInfo::GetAccountType
    Pop ${RESULT}
!macroend

Function .onInit
    StrCpy $CommandLineDir $INSTDIR
    StrCpy $AllUsers 0
    StrCpy $ModeGiven 0
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/ALLUSERS" $1
    ${IfNot} ${Errors}
        StrCpy $AllUsers 1
        StrCpy $ModeGiven 1
        !insertmacro IsAdmin $1
        ${If} $1 != "Admin"
            MessageBox MB_OK|MB_ICONSTOP "$(NoRights)" /SD IDOK
            SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
            Quit
        ${EndIf}
    ${EndIf}
    Call SetMode
FunctionEnd

; The shell folders, the registry root and the folder to install into, for the mode chosen.
Function SetMode
    ${If} $AllUsers == 1
        SetShellVarContext all
        StrCpy $0 "$PROGRAMFILES64\${APP}"
    ${Else}
        SetShellVarContext current
        StrCpy $0 "$LOCALAPPDATA\Programs\${APP}"
    ${EndIf}
    ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $1 != ""
        StrCpy $0 $1
    ${EndIf}
    ${If} $CommandLineDir != ""
        StrCpy $0 $CommandLineDir
    ${EndIf}
    StrCpy $INSTDIR $0
FunctionEnd

Function SkipWhenModeGiven
    ${If} $ModeGiven == 1
        Abort
    ${EndIf}
FunctionEnd

Function ModePage
    Call SkipWhenModeGiven
    !insertmacro MUI_HEADER_TEXT "$(ModeTitle)" "$(ModeSubtitle)"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateRadioButton} 0 0 100% 12u "$(ModeUser)"
    Pop $RadioUser
    ${NSD_CreateLabel} 12u 13u -12u 18u "$(ModeUserNote)"
    Pop $0
    ${NSD_CreateRadioButton} 0 38u 100% 12u "$(ModeAll)"
    Pop $RadioAll
    ${NSD_CreateLabel} 12u 51u -12u 18u "$(ModeAllNote)"
    Pop $0
    ${NSD_CreateLabel} 0 84u 100% 28u "$(ModeSettings)"
    Pop $0
    ${If} $AllUsers == 1
        ${NSD_Check} $RadioAll
    ${Else}
        ${NSD_Check} $RadioUser
    ${EndIf}
    nsDialogs::Show
FunctionEnd

Function ModePageLeave
    ${NSD_GetState} $RadioAll $0
    ${If} $0 == ${BST_CHECKED}
        !insertmacro IsAdmin $1
        ${If} $1 != "Admin"
            ; This setup goes on with administrator rights as a new process, which Windows asks
            ; the user to allow; this one ends. Refused, the user may choose again.
            ClearErrors
            ExecShell "runas" "$EXEPATH" "/ALLUSERS"
            ${If} ${Errors}
                MessageBox MB_OK|MB_ICONEXCLAMATION "$(NoRights)"
                Abort
            ${EndIf}
            Quit
        ${EndIf}
        StrCpy $AllUsers 1
    ${Else}
        StrCpy $AllUsers 0
    ${EndIf}
    Call SetMode
FunctionEnd

; A program started from a setup with administrator rights would run with them as well.
Function FinishPageShow
    ${If} $AllUsers == 1
        ${NSD_Uncheck} $mui.FinishPage.Run
        ShowWindow $mui.FinishPage.Run ${SW_HIDE}
    ${EndIf}
FunctionEnd

Section "!${APP}" SecProgram
    SectionIn RO
    SetOutPath "$INSTDIR"
    !insertmacro EachProgramFile InstallFile
    FileOpen $0 "$INSTDIR\${MARK}" w
    FileWrite $0 "${APP} was installed here by its setup program, so it keeps its settings in$\r$\n"
    FileWrite $0 "%APPDATA%\${APP}. Uninstall it under Settings > Apps.$\r$\n"
    FileClose $0
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\ledgerwick.exe"
SectionEnd

Section /o "$(DesktopShortcut)" SecDesktop
    CreateShortcut "$DESKTOP\${APP}.lnk" "$INSTDIR\ledgerwick.exe"
SectionEnd

; Last, so that the size counts every file.
Section "-Register"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ledgerwick.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
    ; An install for all users is registered for the machine, with this folder.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        !insertmacro IsAdmin $1
        ${If} $1 != "Admin"
            ${If} ${Silent}
                SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
                Quit
            ${EndIf}
            ClearErrors
            ExecShell "runas" "$INSTDIR\${UNINSTALLER}"
            ${If} ${Errors}
                MessageBox MB_OK|MB_ICONSTOP "$(UnNoRights)"
            ${EndIf}
            Quit
        ${EndIf}
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd

; The program, its shortcuts and its registration go; the settings in %APPDATA%\Ledgerwick are
; the user's and stay, as does anything else in the program's folder, which then stays too.
Section "Uninstall"
    !insertmacro EachProgramFile RemoveFile
    Delete "$INSTDIR\${MARK}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${APP}.lnk"
    Delete "$DESKTOP\${APP}.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
