#pragma once
// The application: brings up the platform, registers the one document template and opens the
// first document with its window.
#include "platform/ui/CWinApp.h"

class CDapplixApp : public CWinApp {
public:
    CDapplixApp();
    ~CDapplixApp() override;

    BOOL InitInstance() override;

    void OnAppAbout();

protected:
    DECLARE_MESSAGE_MAP()
};

extern CDapplixApp theApp;
