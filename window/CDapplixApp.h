#pragma once
// The application: brings up the platform, registers the one document template and opens the
// first document with its window.
#include "platform/ui/CWinApp.h"

class CDapplixApp : public CWinApp {
public:
    // The folder under the user's configuration folder that holds the program's settings.
    static constexpr const char16_t* kSettingsFolder = u"应用程序向导生成的本地应用程序";

    CDapplixApp();
    ~CDapplixApp() override;

    BOOL InitInstance() override;

    void OnAppAbout();

protected:
    DECLARE_MESSAGE_MAP()
};

extern CDapplixApp theApp;
