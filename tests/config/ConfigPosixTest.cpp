// Behaviour that only POSIX systems show: file permissions, and error boxes written to the
// error stream.

#include "TempFolder.h"
#include "config/ConfigFile.h"
#include "config/ErrorReporting.h"
#include "config/TranslationCatalog.h"
#include "config/VariableDatabase.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace vorlak {
namespace {

namespace fs = std::filesystem;

bool othersMayRead(const fs::path& path) {
    return (fs::status(path).permissions() & (fs::perms::group_read | fs::perms::others_read)) !=
           fs::perms::none;
}

TEST(ConfigFilePosix, AFileWithStoredPasswordsIsTheOwnersAlone) {
    VariableDatabase& db = VariableDatabase::instance();
    testsupport::TempFolder folder;
    const fs::path path = folder / "vorlak19.vkc";
    db.set("cfP_plain", "1", AccessLevel::User);
    ASSERT_TRUE(ConfigFile::instance().write(path.string()));
    EXPECT_TRUE(othersMayRead(path));

    db.set("cfP_pilot@example.net", "secret", AccessLevel::User);
    ASSERT_TRUE(ConfigFile::instance().write(path.string()));
    EXPECT_FALSE(othersMayRead(path));
    EXPECT_NE(testsupport::TempFolder::read(path).find("set cfP_pilot@example.net secret\n"),
              std::string::npos);
    db.unset("cfP_pilot@example.net", AccessLevel::User);

    // Without passwords the file keeps the access it had: the new file takes the old one's.
    ASSERT_TRUE(ConfigFile::instance().write(path.string()));
    EXPECT_FALSE(othersMayRead(path));
    fs::permissions(path, fs::perms::group_read, fs::perm_options::add);
    ASSERT_TRUE(ConfigFile::instance().write(path.string()));
    EXPECT_TRUE(othersMayRead(path));
    db.unset("cfP_plain", AccessLevel::User);
}

TEST(ConfigFilePosix, AFileThatIsALinkIsWrittenThroughTheLink) {
    VariableDatabase& db = VariableDatabase::instance();
    testsupport::TempFolder folder;
    const fs::path kept = folder.write("kept/settings.vkc", "");
    const fs::path link = folder / "vorlak19.vkc";
    fs::create_symlink(kept, link);
    db.set("cfL_linked", "yes", AccessLevel::User);
    ASSERT_TRUE(ConfigFile::instance().write(link.string()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(testsupport::TempFolder::read(kept).find("set cfL_linked yes\n"), std::string::npos);
    db.unset("cfL_linked", AccessLevel::User);
}

TEST(ErrorReportingPosix, FatalErrorTextIsBounded) {
    const std::string longText(5000, 'x');
    ::testing::internal::CaptureStderr();
    reportFatalError("%s%d", longText.c_str(), 7);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Vorlak Error: " + std::string(kFatalErrorTextLimit, 'x') + "\n");
}

TEST(ErrorReportingPosix, WithoutACallbackTheDebuggerOutputGetsTheTextThenALineEnd) {
    testsupport::TempFolder data;
    TranslationCatalogSet set(data.get().string(), "vorlak");
    set.getCatalog("", true);
    ErrorCallback* previous = setErrorCallback(nullptr);
    ::testing::internal::CaptureStderr();
    reportError("Bad port {1}", {"0"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Bad port 0\n");
    setErrorCallback(previous);
}

} // namespace
} // namespace vorlak
