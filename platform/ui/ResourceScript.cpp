/*
 * Reads a program's resources (strings, menus, accelerators, tool bars, dialogs, icons, version
 * texts) from a JSON file and hands them out by numeric id. The file writes ids as names, which
 * one table shared by the whole process turns into numbers. Loading rejects a file with an id name
 * the table lacks, so names must be registered with AddIds before the script that uses them is
 * loaded. The getters then build their results afresh from the kept JSON at each call. Strings and
 * menu items added by code are looked up only at that point, so they may be registered after
 * loading.
 */
#include "platform/ui/ResourceScript.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <map>
#include <memory>

namespace {

std::unique_ptr<ResourceScript>& CurrentScript()
{
    static std::unique_ptr<ResourceScript> script;
    return script;
}

std::map<QString, UINT>& Ids()
{
    // Filled once, on first use. A name listed twice among the standard ids keeps its first number
    // here, while AddIds lets the later number win.
    static std::map<QString, UINT> ids = [] {
        std::map<QString, UINT> standard;
        for (const ResourceId& id : kStandardResourceIds)
            standard.emplace(QString::fromLatin1(id.name), id.id);
        return standard;
    }();
    return ids;
}

std::map<UINT, QString>& AddedStrings()
{
    static std::map<UINT, QString> strings;
    return strings;
}

std::map<QString, std::vector<MenuItemResource>>& AddedMenuItems()
{
    static std::map<QString, std::vector<MenuItemResource>> items;
    return items;
}

// Gives 0 when the field is missing, as for a control without an icon. Names written in the file
// were checked on loading, so they resolve here.
UINT IdIn(const QJsonValue& value)
{
    return ResourceScript::IdOf(value.toString()).value_or(0);
}

// Every id the script writes: the sections' keys, and the ids inside menus, accelerator tables,
// tool bars and dialogs.
QStringList IdsWritten(const QJsonObject& script)
{
    QStringList ids;
    // In these sections the keys themselves are id names. The "version" section is left out
    // because its keys are plain words.
    for (const char* section : { "strings", "menus", "accelerators", "toolbars", "dialogs", "icons" })
        ids += script.value(QLatin1String(section)).toObject().keys();
    // Skips objects without the field, so a menu item that only inserts others needs no id, but a
    // field that is present must hold a known name.
    const auto addIds = [&](const QJsonArray& objects, const char* field) {
        for (const QJsonValue object : objects)
            if (object.toObject().contains(QLatin1String(field)))
                ids.append(object.toObject().value(QLatin1String(field)).toString());
    };
    for (const QJsonValue menu : script.value("menus").toObject())
        for (const QJsonValue popup : menu.toArray())
            addIds(popup.toObject().value("items").toArray(), "id");
    for (const QJsonValue table : script.value("accelerators").toObject())
        addIds(table.toArray(), "id");
    for (const QJsonValue bar : script.value("toolbars").toObject())
        for (const QJsonValue item : bar.toObject().value("items").toArray())
            ids.append(item.toString());
    for (const QJsonValue dialog : script.value("dialogs").toObject()) {
        addIds(dialog.toObject().value("controls").toArray(), "id");
        addIds(dialog.toObject().value("controls").toArray(), "icon");
    }
    return ids;
}

// Virtual-key names of the accelerator tables; letters and digits stand for themselves.
std::optional<Qt::Key> KeyFromName(const QString& name)
{
    static const std::map<QString, Qt::Key> named = {
        { "VK_BACK", Qt::Key_Backspace },
        { "VK_DELETE", Qt::Key_Delete },
        { "VK_INSERT", Qt::Key_Insert },
        { "VK_RETURN", Qt::Key_Return },
        { "VK_ESCAPE", Qt::Key_Escape },
        { "VK_TAB", Qt::Key_Tab },
        { "VK_PRIOR", Qt::Key_PageUp },
        { "VK_NEXT", Qt::Key_PageDown },
    };
    if (auto it = named.find(name); it != named.end())
        return it->second;
    // Qt's key codes for A to Z and 0 to 9 equal their character codes, so "A" casts straight to
    // Qt::Key_A. A lower-case letter is not accepted.
    if (name.size() == 1 && (name[0].isUpper() || name[0].isDigit()))
        return static_cast<Qt::Key>(name[0].unicode());
    bool isNumber = false;
    if (name.startsWith("VK_F")) {
        // Qt numbers the function keys consecutively: "VK_F5" leaves 5, which gives Key_F1 + 4,
        // that is Key_F5. "VK_F25" or a bare "VK_F" yields no key.
        const int n = name.mid(4).toInt(&isNumber);
        if (isNumber && n >= 1 && n <= 24)
            return static_cast<Qt::Key>(Qt::Key_F1 + n - 1);
    }
    return std::nullopt;
}

// The file gives a corner and a size, the rectangle takes edges: x 10 with cx 50 gives left 10 and
// right 60. Missing numbers count as 0.
CRect UnitsRect(const QJsonObject& o)
{
    const int x = o.value("x").toInt();
    const int y = o.value("y").toInt();
    return CRect(x, y, x + o.value("cx").toInt(), y + o.value("cy").toInt());
}

} // namespace

// Loads the default script if none was chosen yet. The reference holds only until the next Use,
// which destroys the script it refers to.
const ResourceScript& ResourceScript::Get()
{
    if (!CurrentScript())
        Use(kDefaultPath);
    return *CurrentScript();
}

// A script that failed to load still becomes the current one, with the reason in its m_loaded.
void ResourceScript::Use(const QString& path)
{
    CurrentScript() = std::make_unique<ResourceScript>(path);
}

// A name already known takes the new number, standard names included.
void ResourceScript::AddIds(std::span<const ResourceId> ids)
{
    for (const ResourceId& id : ids)
        Ids().insert_or_assign(QString::fromLatin1(id.name), id.id);
}

// Serves only as a fallback: String returns this text when the script has none for nID. Adding
// again replaces the earlier text.
void ResourceScript::AddString(UINT nID, const QString& text)
{
    AddedStrings().insert_or_assign(nID, text);
}

// The name is what a menu item's "insert" field refers to. A second call with the same name
// replaces the whole list instead of extending it.
void ResourceScript::AddMenuItems(const QString& name, std::vector<MenuItemResource> items)
{
    AddedMenuItems().insert_or_assign(name, std::move(items));
}

std::optional<UINT> ResourceScript::IdOf(const QString& name)
{
    const auto it = Ids().find(name);
    if (it == Ids().end())
        return std::nullopt;
    return it->second;
}

// Stops at the first problem and keeps its message in m_loaded, instead of throwing.
ResourceScript::ResourceScript(const QString& path)
{
    using Loaded = Result<void, std::string>;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_loaded = Loaded::Failure(QString("%1: %2").arg(path, file.errorString()).toStdString());
        return;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        m_loaded = Loaded::Failure(
            QString("%1: at offset %2: %3").arg(path).arg(parse.offset).arg(parse.errorString()).toStdString());
        return;
    }
    for (const QString& id : IdsWritten(document.object())) {
        if (!IdOf(id)) {
            m_loaded = Loaded::Failure(QString("%1: '%2' is not the name of an id").arg(path, id).toStdString());
            return;
        }
    }
    // Assigned only once every id name is known, so a rejected file contributes no resources at
    // all.
    m_script = document.object();
}

// The keys are names, so each is translated and compared with nID. Without a match the result is a
// null value, which fails the getters' type checks and converts to an empty array.
QJsonValue ResourceScript::Entry(const char* type, UINT nID) const
{
    const QJsonObject section = m_script.value(QLatin1String(type)).toObject();
    for (auto it = section.begin(); it != section.end(); ++it)
        if (IdOf(it.key()) == nID)
            return it.value();
    return QJsonValue();
}

std::optional<QString> ResourceScript::String(UINT nID) const
{
    const QJsonValue value = Entry("strings", nID);
    if (value.isString())
        return value.toString();
    const auto added = AddedStrings().find(nID);
    if (added == AddedStrings().end())
        return std::nullopt;
    return added->second;
}

// Fields are separated by line feeds and counted from 0: index 1 of "a\nb\nc" is "b". An unknown
// string or an index past the last field gives an empty text.
QString ResourceScript::StringField(UINT nID, int index) const
{
    return String(nID).value_or(QString()).section(QLatin1Char('\n'), index, index);
}

std::optional<std::vector<PopupMenuResource>> ResourceScript::Menu(UINT nID) const
{
    const QJsonValue value = Entry("menus", nID);
    if (!value.isArray())
        return std::nullopt;
    std::vector<PopupMenuResource> menu;
    for (const QJsonValue popupValue : value.toArray()) {
        const QJsonObject popup = popupValue.toObject();
        PopupMenuResource& resource = menu.emplace_back();
        resource.text = popup.value("text").toString();
        for (const QJsonValue itemValue : popup.value("items").toArray()) {
            const QJsonObject item = itemValue.toObject();
            if (item.contains("insert")) {
                // Code-added items take the place of this entry, in the order they were
                // registered. A name nobody registered adds nothing, and the menu is still built.
                const auto added = AddedMenuItems().find(item.value("insert").toString());
                if (added != AddedMenuItems().end())
                    resource.items.insert(resource.items.end(), added->second.begin(), added->second.end());
                continue;
            }
            resource.items.push_back({ IdIn(item.value("id")), item.value("text").toString(),
                item.value("grayed").toBool(), item.value("separator").toBool() });
        }
    }
    return menu;
}

// One unknown key name discards the whole table, and the caller gets the same empty result as for
// a table that does not exist.
std::optional<std::vector<AcceleratorResource>> ResourceScript::Accelerators(UINT nID) const
{
    const QJsonValue value = Entry("accelerators", nID);
    if (!value.isArray())
        return std::nullopt;
    std::vector<AcceleratorResource> table;
    for (const QJsonValue entryValue : value.toArray()) {
        const QJsonObject entry = entryValue.toObject();
        const std::optional<Qt::Key> key = KeyFromName(entry.value("key").toString());
        if (!key)
            return std::nullopt;
        Qt::KeyboardModifiers modifiers;
        modifiers.setFlag(Qt::ControlModifier, entry.value("ctrl").toBool());
        modifiers.setFlag(Qt::ShiftModifier, entry.value("shift").toBool());
        modifiers.setFlag(Qt::AltModifier, entry.value("alt").toBool());
        table.push_back({ QKeySequence(QKeyCombination(modifiers, *key)), IdIn(entry.value("id")) });
    }
    return table;
}

std::optional<ToolBarResource> ResourceScript::ToolBar(UINT nID) const
{
    const QJsonValue value = Entry("toolbars", nID);
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject bar = value.toObject();
    ToolBarResource resource;
    resource.imageSize = QSize(bar.value("width").toInt(), bar.value("height").toInt());
    resource.bitmap = bar.value("bitmap").toString();
    resource.bitmapDoubleSize = bar.value("bitmapDoubleSize").toString();
    for (const QJsonValue item : bar.value("items").toArray())
        resource.items.push_back(IdIn(item));
    return resource;
}

std::optional<DialogResource> ResourceScript::Dialog(UINT nID) const
{
    const QJsonValue value = Entry("dialogs", nID);
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject dialog = value.toObject();
    DialogResource resource;
    resource.rect = UnitsRect(dialog);
    resource.caption = dialog.value("caption").toString();
    resource.fontName = dialog.value("font").toString();
    resource.nPointSize = dialog.value("pointSize").toInt();
    for (const QJsonValue controlValue : dialog.value("controls").toArray()) {
        const QJsonObject control = controlValue.toObject();
        // A control without an id or icon gets 0 for it.
        resource.controls.push_back({ control.value("kind").toString(), static_cast<int>(IdIn(control.value("id"))),
            control.value("text").toString(), IdIn(control.value("icon")), UnitsRect(control) });
    }
    return resource;
}

// One icon may list several files, which QIcon keeps as alternatives to choose from by size.
// Without an entry the icon stays null.
QIcon ResourceScript::Icon(UINT nID) const
{
    QIcon icon;
    for (const QJsonValue file : Entry("icons", nID).toArray())
        icon.addFile(file.toString());
    return icon;
}

// Looked up by plain key, not by id. A missing key gives an empty text.
QString ResourceScript::VersionValue(const QString& key) const
{
    return m_script.value("version").toObject().value(key).toString();
}
