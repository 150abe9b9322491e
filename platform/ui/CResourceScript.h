#pragma once
// The program's resources: strings, menus, accelerator tables, tool bars, dialog templates, icons
// and the version record, all found by number. They are read from the resource script that the
// program compiles in as ":/resources/script.json", with images beside it in Qt's resource system.
#include "platform/core/CRect.h"
#include "platform/core/Types.h"

#include <QIcon>
#include <QJsonObject>
#include <QKeySequence>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

struct CMenuItemResource {
    UINT nID = 0;
    QString text;
    bool bGrayed = false;
    bool bSeparator = false;
};

struct CPopupMenuResource {
    QString text;
    std::vector<CMenuItemResource> items;
};

struct CAcceleratorResource {
    QKeySequence keys;
    UINT nID = 0;
};

struct CToolBarResource {
    QSize imageSize;
    std::vector<UINT> items; // 0 marks a gap between buttons
    QString bitmap;
    QString bitmapDoubleSize; // the same buttons drawn at twice the size, for high-density screens; may be empty
};

struct CDialogControlResource {
    QString kind; // "icon", "text", "pushbutton" or "defpushbutton"
    int nID = 0;
    QString text;
    UINT nIcon = 0;
    CRect rect;   // in dialog units: left, top, right, bottom
};

struct CDialogResource {
    CRect rect;   // in dialog units
    QString caption;
    QString fontName;
    int nPointSize = 0;
    std::vector<CDialogControlResource> controls;
};

class CResourceScript {
public:
    static constexpr const char* kDefaultPath = ":/resources/script.json";

    // The script in use; read on first use from kDefaultPath.
    static const CResourceScript& Get();
    // Reads the script from another file from now on (a broken or missing file holds no resources).
    static void Use(const QString& path);

    explicit CResourceScript(const QString& path);

    std::optional<QString> String(UINT nID) const;
    // Field `index` of string nID, whose fields are separated by "\n"; empty when there is none.
    QString StringField(UINT nID, int index) const;
    std::optional<std::vector<CPopupMenuResource>> Menu(UINT nID) const;
    std::optional<std::vector<CAcceleratorResource>> Accelerators(UINT nID) const;
    std::optional<CToolBarResource> ToolBar(UINT nID) const;
    std::optional<CDialogResource> Dialog(UINT nID) const;
    QIcon Icon(UINT nID) const; // null when missing
    QString VersionValue(const QString& key) const;

private:
    QJsonObject m_script;
};
