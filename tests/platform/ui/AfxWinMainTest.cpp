/*
 * Checks two steps that correct environment variables in place: one settles HOME and
 * XDG_CONFIG_HOME, the other raises QT_FONT_DPI to at least 72. Each row sets its values through a
 * scope guard, runs the step and reads the environment back. The environment belongs to the whole
 * process, so the guard restores it before the next row.
 */
#include "platform/ui/AfxWinMain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace {

// Sets a variable for the test's length, or unsets it for none.
class Variable {
public:
    Variable(const char* name, std::optional<std::string> value) : m_name(name)
    {
        // Copied into a string, because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* before = std::getenv(name))
            m_before = before;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    // A variable that was unset is unset again rather than left empty, since the two can mean
    // different things.
    ~Variable() { m_before ? setenv(m_name, m_before->c_str(), 1) : unsetenv(m_name); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    // Kept as a pointer, so the name must outlive the object; the tests pass literals.
    const char* m_name;
    std::optional<std::string> m_before;
};

std::optional<std::string> Get(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(SettingsFolders, AMissingHomeIsThePasswordDatabasesAndARelativeConfigHomeIsIgnored)
{
    const std::string home = getpwuid(getuid())->pw_dir;
    // An empty value counts as missing in both variables, and a relative XDG_CONFIG_HOME is
    // removed rather than made absolute.
    const struct {
        std::optional<std::string> home, configHome;
        std::optional<std::string> settledHome, settledConfigHome;
    } rows[] = {
        { std::nullopt, std::nullopt, home, std::nullopt },
        { "", "/etc/xdg-user", home, "/etc/xdg-user" },
        { "/home/li", "relative/config", "/home/li", std::nullopt },
        { "/home/li", "", "/home/li", std::nullopt },
        { "/home/li", "/home/li/conf", "/home/li", "/home/li/conf" },
    };
    for (const auto& row : rows) {
        const Variable homeVariable("HOME", row.home);
        const Variable configVariable("XDG_CONFIG_HOME", row.configHome);
        SettleSettingsFolders();
        EXPECT_EQ(Get("HOME"), row.settledHome) << row.home.value_or("(unset)");
        EXPECT_EQ(Get("XDG_CONFIG_HOME"), row.settledConfigHome) << row.configHome.value_or("(unset)");
    }
}

TEST(FontResolution, BelowOnePixelAPointItIsRaisedToIt)
{
    // Values are compared as numbers, so zero and negatives rise to 72 too, while text that is no
    // number and an unset variable stay as they were.
    const struct {
        std::optional<std::string> given, used;
    } rows[] = {
        { "1", "72" },
        { "0", "72" },
        { "-5", "72" },
        { "71", "72" },
        { "72", "72" },
        { "192", "192" },
        { "many", "many" },
        { std::nullopt, std::nullopt },
    };
    for (const auto& row : rows) {
        const Variable dpi("QT_FONT_DPI", row.given);
        ClampFontResolution();
        EXPECT_EQ(Get("QT_FONT_DPI"), row.used) << row.given.value_or("(unset)");
    }
}

} // namespace
