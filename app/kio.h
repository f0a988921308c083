#pragma once
// The kio application: runs the main form modally and ends when the form closes.

#include "Afx.h"

class CKioApp : public CWinApp {
public:
    CKioApp();

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CKioApp theApp;
