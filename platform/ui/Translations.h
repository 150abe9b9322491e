#pragma once
// The platform speaks the user's language: Qt's own dialogs and buttons through Qt's translations
// for the user's languages (LANGUAGE's list first, then the locale's), and the platform layer's own
// messages through its translation, built in. Under the C locale, or without a translation for the
// language (English), both stay English.
class QCoreApplication;

class Translations {
public:
    static void Install(QCoreApplication& application);
};
