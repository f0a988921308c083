#pragma once
// The kio application: runs the main form modally on the data folder and ends when the form
// closes.

#include "Afx.h"

#include <string>

class CKioApp : public CWinApp {
public:
    CKioApp();

    BOOL InitInstance() override;

    // Set before the application runs. An empty data folder is asked of the user; the folder
    // that the form opens is remembered in the last-folder file when it holds a kio.ini.
    std::string m_dataFolder;
    std::string m_lastFolderFile; // empty: remember nothing
    std::string m_partFile;       // fills the form's length, corners and holes; empty: none

    DECLARE_MESSAGE_MAP()
};

extern CKioApp theApp;
