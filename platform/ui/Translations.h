#pragma once
// The platform speaks the user's language: Qt's own dialogs and buttons through Qt's translations
// for the user's locale, and the platform layer's own messages through its translation, built in.
// Without a translation for the locale (C, English) both stay English.
class QCoreApplication;

class Translations {
public:
    static void Install(QCoreApplication& application);
};
