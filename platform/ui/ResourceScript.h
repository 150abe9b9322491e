#pragma once
// The program's resources: strings, menus, accelerator tables, tool bars, dialog templates, icons
// and the version record, all found by number. They are read from the resource script that the
// program compiles in as ":/resources/script.json", with images beside it in Qt's resource system.
// The script writes every id by its name (ID_FILE_NEW, IDR_MAINFRAME, ...): the platform's own
// names are known, and the program adds its names with AddIds before the script is read.
#include "platform/core/CRect.h"
#include "platform/core/Result.h"
#include "platform/core/StandardIds.h"
#include "platform/core/Types.h"

#include <QIcon>
#include <QJsonObject>
#include <QKeySequence>
#include <QSize>
#include <QString>

#include <optional>
#include <span>
#include <string>
#include <vector>

struct MenuItemResource {
    UINT nID = 0;
    QString text;
    bool bGrayed = false;
    bool bSeparator = false;
};

struct PopupMenuResource {
    QString text;
    std::vector<MenuItemResource> items;
};

struct AcceleratorResource {
    QKeySequence keys;
    UINT nID = 0;
};

struct ToolBarResource {
    QSize imageSize;
    std::vector<UINT> items; // 0 marks a gap between buttons
    QString bitmap;
    QString bitmapDoubleSize; // the same buttons drawn at twice the size, for high-density screens; may be empty
};

struct DialogControlResource {
    QString kind; // "icon", "text", "pushbutton" or "defpushbutton"
    int nID = 0;
    QString text;
    UINT nIcon = 0;
    CRect rect; // in dialog units: left, top, right, bottom
};

struct DialogResource {
    CRect rect; // in dialog units
    QString caption;
    QString fontName;
    int nPointSize = 0;
    std::vector<DialogControlResource> controls;
};

class ResourceScript {
public:
    static constexpr const char* kDefaultPath = ":/resources/script.json";

    // The script in use; read on first use from kDefaultPath.
    static const ResourceScript& Get();
    // Reads the script from another file from now on (a broken or missing file holds no resources).
    static void Use(const QString& path);
    // Names ids for every script read from now on.
    static void AddIds(std::span<const ResourceId> ids);
    static std::optional<UINT> IdOf(const QString& name);
    // Gives a string to every script read from now on, where the script has none for that id.
    static void AddString(UINT nID, const QString& text);
    // Gives the items that a menu item { "insert": "NAME" } of every script stands for, in their order.
    static void AddMenuItems(const QString& name, std::vector<MenuItemResource> items);

    explicit ResourceScript(const QString& path);

    // Whether the script was read, or why it holds no resources: the file cannot be read, its
    // syntax is broken (with the offset and the parser's message), or it writes an id that has no
    // name.
    const Result<void, std::string>& Loaded() const { return m_loaded; }

    std::optional<QString> String(UINT nID) const;
    // Field `index` of string nID, whose fields are separated by "\n"; empty when there is none.
    QString StringField(UINT nID, int index) const;
    std::optional<std::vector<PopupMenuResource>> Menu(UINT nID) const;
    std::optional<std::vector<AcceleratorResource>> Accelerators(UINT nID) const;
    std::optional<ToolBarResource> ToolBar(UINT nID) const;
    std::optional<DialogResource> Dialog(UINT nID) const;
    QIcon Icon(UINT nID) const; // null when missing
    QString VersionValue(const QString& key) const;

private:
    QJsonValue Entry(const char* type, UINT nID) const;
    QString UnnamedId() const;

    QJsonObject m_script;
    Result<void, std::string> m_loaded;
};
