/*
 * Checks where the decimal separator comes from: a locale named directly, or the environment
 * variables that select one. Tests that depend on locales a system may lack ask Installed() first
 * and skip without them. The environment tests call GetFormatSettings() and read its result from
 * the global FormatSettings, which their fixture resets afterwards.
 */
#include "FormatSettings.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "ScopedEnvironment.h"

namespace {

// Creates the locale for its numeric category alone and frees it at once, so the locale in force
// is not changed. newlocale() returns a null locale when the system can't supply the name.
bool Installed(const char* name)
{
    locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return false;
    freelocale(locale);
    return true;
}

struct LocaleCase {
    const char* locale;
    char separator;
    friend void PrintTo(const LocaleCase& row, std::ostream* out) { *out << row.locale; }
};

class SeparatorOfLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(SeparatorOfLocale, IsTheLocalesDecimalSymbol)
{
    // Without the skip, a missing locale would give the point and fail the rows that expect a
    // comma.
    if (!Installed(GetParam().locale)) GTEST_SKIP() << GetParam().locale << " is not installed";
    EXPECT_EQ(FormatSettingsOfLocale(GetParam().locale).DecimalSeparator, GetParam().separator);
}

INSTANTIATE_TEST_SUITE_P(Locales, SeparatorOfLocale,
                         testing::Values(LocaleCase{"C", '.'}, LocaleCase{"C.UTF-8", '.'},
                                         LocaleCase{"en_US.UTF-8", '.'},
                                         LocaleCase{"hu_HU.UTF-8", ','},
                                         LocaleCase{"de_DE.UTF-8", ','}),
                         [](const auto& row) {  // "hu_HU.UTF-8" is named hu_HU_UTF_8
                             std::string name = row.param.locale;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names. The cast is needed because isalnum() is undefined for
                             // negative char values.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(SeparatorOfLocale, MissingLocaleGivesThePoint)
{
    EXPECT_EQ(FormatSettingsOfLocale("xx_NOWHERE.UTF-8").DecimalSeparator, '.');
}

// LC_ALL overrides LC_NUMERIC, which overrides LANG.
class EnvironmentSettings : public testing::Test {
protected:
    void SetUp() override
    {
        if (!Installed("hu_HU.UTF-8") || !Installed("en_US.UTF-8"))
            GTEST_SKIP() << "needs the hu_HU.UTF-8 and en_US.UTF-8 locales";
    }
    void TearDown() override { FormatSettings = TFormatSettings{}; }
    static char ReadSeparator()
    {
        GetFormatSettings();
        return FormatSettings.DecimalSeparator;
    }

    // As a member it is built before SetUp() and destroyed after TearDown(), so it spans the whole
    // test.
    ScopedEnvironment environment_{{"LC_ALL", ""}, {"LC_NUMERIC", ""}, {"LANG", ""}};
};

// Each step sets a variable that outranks the ones already set and expects the other separator, so
// a variable that was ignored would show. The last step expects the point although LANG still
// names a comma locale.
TEST_F(EnvironmentSettings, FollowsThePosixOrder)
{
    EXPECT_EQ(ReadSeparator(), '.');  // nothing set: the C locale
    setenv("LANG", "hu_HU.UTF-8", 1);
    EXPECT_EQ(ReadSeparator(), ',');
    setenv("LC_NUMERIC", "en_US.UTF-8", 1);
    EXPECT_EQ(ReadSeparator(), '.');
    setenv("LC_ALL", "hu_HU.UTF-8", 1);
    EXPECT_EQ(ReadSeparator(), ',');
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_EQ(ReadSeparator(), '.');
}

}  // namespace
