// The key mapping menu, the quick keys menu and the save world menu, without a window: what the
// rows show, how a key is put on an action, the quick messages kept in the settings, and the
// status of a save.

#include "vorlak/menus/KeyMappingMenu.h"

#include "BindingLists.h"
#include "MenuView.h"
#include "support/TempFolder.h"

#include "config/ActionKeyMap.h"
#include "config/BuiltinCommands.h"
#include "config/CommandTable.h"
#include "config/ConfigFile.h"
#include "config/GameVariables.h"
#include "config/KeyBindings.h"
#include "config/VariableDatabase.h"
#include "system/KeyTables.h"
#include "vorlak/menus/HUDui.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiTextField.h"
#include "vorlak/menus/MenuStack.h"
#include "vorlak/menus/QuickKeysMenu.h"
#include "vorlak/menus/SaveWorldMenu.h"
#include "vorlak/play/GameWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vorlak {
namespace {

KeyEvent character(char c) { return KeyEvent::ofCharacter(c); }
KeyEvent special(SpecialKey code) { return KeyEvent::ofSpecial(code); }

using testsupport::clearBindings;

std::string boundTo(std::string_view keyText) {
    KeyEvent key;
    if (!KeyBindings::instance().parseKey(keyText, key)) return "(no such key)";
    return KeyBindings::instance().get(key, true);
}

/// A menu on the stack over the default keys, with nothing else on the stack.
class MenuFixture : public test::MenuViewTest {
protected:
    void SetUp() override {
        registerBuiltinCommands();
        clearBindings();
        ActionKeyMap::instance().resetToDefaults();
        MenuViewTest::SetUp();
    }
    void TearDown() override {
        MenuViewTest::TearDown();
        clearBindings();
    }
    static bool press(const KeyEvent& key) { return HUDui::dispatchKeyPress(key); }
};

class KeyMappingMenuTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        menu = std::make_unique<KeyMappingMenu>();
        MenuStack::instance().push(menu.get());
    }
    void TearDown() override {
        MenuFixture::TearDown();
        menu.reset();
    }

    static std::size_t actionOf(std::string_view command) {
        for (std::size_t i = 0; i < KeyMappingMenu::kActions.size(); ++i)
            if (KeyMappingMenu::kActions[i].command == command) return i;
        ADD_FAILURE() << "no row for " << command;
        return 0;
    }
    HUDuiCaption& row(std::string_view command) {
        return static_cast<HUDuiCaption&>(
            *menu->getControls()[KeyMappingMenu::kFirstActionControl + actionOf(command)]);
    }
    std::string rowText(std::string_view command) { return row(command).getString(); }
    void edit(std::string_view command) {
        row(command).setFocus();
        ASSERT_TRUE(press(character(KeyCharacters::Enter)));
        ASSERT_EQ(menu->editedAction(), actionOf(command));
    }

    std::unique_ptr<KeyMappingMenu> menu;
};

TEST(KeyMappingRowText, ShowsUpToTwoKeysAndTheOneAwaited) {
    struct Case {
        const char* first;
        const char* second;
        bool editing;
        const char* shown;
    };
    for (const Case& c :
         {Case{"", "", false, "<not mapped>"}, Case{"", "", true, "???"}, Case{"F", "", false, "F"},
          Case{"F", "", true, "F or ???"}, Case{"F", "G", false, "F or G"}, Case{"F", "G", true, "F or G"}})
        EXPECT_EQ(keyMappingRowText(c.first, c.second, c.editing), c.shown) << c.first << "/" << c.second;
}

TEST_F(KeyMappingMenuTest, RowsShowThePressBindingsOfEveryAction) {
    ASSERT_EQ(menu->getControls().size(), 37u);
    EXPECT_EQ(HUDui::getFocus(), menu->getControls()[KeyMappingMenu::kResetControl].get());
    EXPECT_EQ(row("fire").getLabel(), "Fire shot:");
    EXPECT_EQ(row("messagepanel misc").getLabel(), "Misc Message Tab: ");
    EXPECT_EQ(rowText("jump"), "Tab");
    EXPECT_EQ(rowText("quit"), "F12");
    const std::string fire = rowText("fire");
    EXPECT_NE(fire.find("Enter"), std::string::npos);
    EXPECT_NE(fire.find("Left Mouse"), std::string::npos);

    // A binding on the release only, and one made by a command, show at the next refresh.
    ActionKeyMap::instance().deassociate("drop");
    CommandTable::instance().run("bind x up drop");
    CommandTable::instance().run("bind y down hunt");
    menu->refresh();
    EXPECT_EQ(rowText("drop"), "<not mapped>");
    EXPECT_EQ(rowText("hunt"), "U or y");

    // Editing it unbinds the typed binding as well as the table's own.
    edit("hunt");
    EXPECT_EQ(rowText("hunt"), "???");
    EXPECT_EQ(boundTo("Y"), "");
    EXPECT_EQ(boundTo("U"), "");
}

TEST_F(KeyMappingMenuTest, EnterOnARowWithTwoKeysUnbindsBothAndTheNextKeyIsItsOnlyOne) {
    edit("fire");
    EXPECT_EQ(rowText("fire"), "???");
    EXPECT_EQ(boundTo("Enter"), "");
    EXPECT_EQ(boundTo("Left Mouse"), "");
    // Enter and every other key but Escape is the new binding, and its release goes nowhere.
    EXPECT_TRUE(press(character(KeyCharacters::Enter)));
    EXPECT_TRUE(HUDui::dispatchKeyRelease(character(KeyCharacters::Enter)));
    EXPECT_FALSE(menu->editedAction());
    EXPECT_EQ(rowText("fire"), "Enter");
    EXPECT_EQ(boundTo("Enter"), "fire");
    EXPECT_EQ(MenuStack::instance().top(), menu.get());
}

TEST_F(KeyMappingMenuTest, AKeyTheRowShowsKeepsEditingAndAnotherIsAdded) {
    edit("toggle displayFlagHelp");
    EXPECT_EQ(rowText("toggle displayFlagHelp"), "F or ???");
    // The shown key in either case, and keys that name nothing, change nothing.
    for (const KeyEvent key :
         {character('F'), character('f'), KeyEvent::ofCharacter('f', KeyModifiers::Shift), character('\n'),
          character('\v'), character('\f')}) {
        EXPECT_TRUE(press(key));
        EXPECT_EQ(menu->editedAction(), actionOf("toggle displayFlagHelp"));
    }
    EXPECT_EQ(rowText("toggle displayFlagHelp"), "F or ???");
    // A key of another action moves to this one.
    EXPECT_TRUE(press(character('j')));
    EXPECT_FALSE(menu->editedAction());
    EXPECT_EQ(rowText("toggle displayFlagHelp"), "F or j");
    EXPECT_EQ(boundTo("J"), "toggle displayFlagHelp");
    EXPECT_EQ(rowText("toggle displayMainFlags"), "<not mapped>");
    // Out of edit mode a letter is only a menu key.
    EXPECT_TRUE(press(character('k')));
    EXPECT_EQ(boundTo("K"), "silence");
}

TEST_F(KeyMappingMenuTest, SpecialKeysAndMouseButtonsBindAndTheQuitKeyDoesNotQuit) {
    edit("jump");
    EXPECT_TRUE(press(special(SpecialKey::F12)));
    EXPECT_FALSE(isQuitRequested());
    EXPECT_EQ(rowText("jump"), "F12 or Tab") << "keys stand in the bindings' order";
    EXPECT_EQ(rowText("quit"), "<not mapped>");
    edit("hunt");
    EXPECT_TRUE(press(KeyEvent::ofSpecial(SpecialKey::MiddleMouse, KeyModifiers::Ctrl)));
    EXPECT_EQ(rowText("hunt"), "Ctrl+Middle Mouse or U");
}

/// Every key event that the systems' key translation can give: each virtual key of the shared tables
/// with every modifier and Caps Lock either way, on its own and with every character a system's text
/// input can hand over (a byte of the Windows code page, a Latin-1 character of SDL's), and the
/// mouse buttons.
std::vector<KeyEvent> everyKeyTheSystemsGive() {
    const auto less = [](const KeyEvent& a, const KeyEvent& b) {
        return std::tuple(a.character, a.code, a.modifiers) < std::tuple(b.character, b.code, b.modifiers);
    };
    std::set<KeyEvent, decltype(less)> keys(less);
    for (int virtualKey = 0; virtualKey <= 0xFF; ++virtualKey)
        for (std::int32_t modifiers = 0; modifiers < 8; ++modifiers) {
            if (isReservedKey(virtualKey, modifiers)) continue;
            for (const bool capsLockOn : {false, true})
                for (int typed = 0; typed <= 0xFF; ++typed) {
                    std::optional<KeyEvent> key =
                        translateKey(virtualKey, modifiers, capsLockOn, static_cast<char>(typed));
                    if (!key) continue;
                    if (key->character != 0) key->code = SpecialKey::None; // a character's code is ignored
                    keys.insert(*key);
                }
        }
    for (const SpecialKey button : {SpecialKey::LeftMouse, SpecialKey::MiddleMouse, SpecialKey::RightMouse})
        keys.insert(mouseButtonEvent(button));
    return {keys.begin(), keys.end()};
}

std::string describe(const KeyEvent& key) {
    return "character " + std::to_string(static_cast<unsigned char>(key.character)) + " code " +
           std::to_string(static_cast<int>(key.code)) + " modifiers " + std::to_string(key.modifiers);
}

TEST_F(KeyMappingMenuTest, EveryKeyItBindsIsBoundAgainAfterARestart) {
    // The menu refuses the control characters that have no name of their own (Ctrl+A gives
    // character 1), whose text would be a bare control byte, and Escape leaves it.
    const auto refused = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c != 0 && (byte < 0x20 || byte == 0x7F) && c != KeyCharacters::Tab &&
               c != KeyCharacters::Backspace && c != KeyCharacters::Enter;
    };
    const testsupport::TempFolder folder;
    const std::string file = (folder / "vorlak19.vkc").string();
    const std::vector<KeyEvent> keys = everyKeyTheSystemsGive();
    ASSERT_GT(keys.size(), 2000u);
    std::vector<std::string> wrong;
    for (const KeyEvent& key : keys) {
        if (key.character == KeyCharacters::Escape) continue;
        clearBindings();
        ActionKeyMap::instance().loadFromKeyBindings();
        edit("fire");
        EXPECT_TRUE(press(key));
        if (refused(key.character)) {
            if (menu->editedAction() != actionOf("fire") || !testsupport::allBindings().empty())
                wrong.push_back("not refused: " + describe(key));
            press(character(KeyCharacters::Escape)); // which ends editing
            MenuStack::instance().push(menu.get());
            continue;
        }
        ASSERT_TRUE(ConfigFile::instance().write(file));
        clearBindings();
        ASSERT_TRUE(ConfigFile::instance().read(file));
        if (KeyBindings::instance().get(key, true) != "fire" ||
            KeyBindings::instance().get(key, false) != "fire")
            wrong.push_back("lost: " + describe(key));
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " keys, the first " << wrong.front();
}

TEST_F(KeyMappingMenuTest, EscapeLeavesWithoutBindingAndEndsEditing) {
    edit("identify");
    EXPECT_EQ(rowText("identify"), "???");
    EXPECT_TRUE(press(character(KeyCharacters::Escape)));
    EXPECT_FALSE(MenuStack::instance().isActive());
    EXPECT_FALSE(menu->editedAction());
    // Reopened, it is no longer editing and Enter on the reset item brings the defaults back.
    MenuStack::instance().push(menu.get());
    EXPECT_EQ(rowText("identify"), "<not mapped>");
    menu->getControls()[KeyMappingMenu::kResetControl]->setFocus();
    EXPECT_TRUE(press(character(KeyCharacters::Enter)));
    EXPECT_FALSE(menu->editedAction());
    EXPECT_NE(rowText("identify").find(" or "), std::string::npos);
    EXPECT_EQ(boundTo("I"), "identify");
}

TEST_F(KeyMappingMenuTest, TheQuickKeysItemOpensOneQuickKeysMenu) {
    HUDuiWidget* item = menu->getControls()[KeyMappingMenu::kQuickKeysControl].get();
    EXPECT_EQ(item->getPrev(), menu->getControls()[KeyMappingMenu::kQuickKeysControl - 1].get());
    EXPECT_EQ(item->getNext(), menu->getControls()[KeyMappingMenu::kResetControl].get());
    item->setFocus();
    EXPECT_TRUE(press(character(KeyCharacters::Enter)));
    QuickKeysMenu* quick = menu->getQuickKeysMenu();
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(MenuStack::instance().top(), quick);
    EXPECT_TRUE(press(character(KeyCharacters::Escape)));
    EXPECT_EQ(MenuStack::instance().top(), menu.get());
    EXPECT_EQ(HUDui::getFocus(), item);
    EXPECT_TRUE(press(character(KeyCharacters::Enter)));
    EXPECT_EQ(MenuStack::instance().top(), quick);
}

TEST_F(KeyMappingMenuTest, RowsStandInTwoColumnsUnderTheTitle) {
    menu->onResize(640, 480);
    const auto& controls = menu->getControls();
    const float titleY = controls[0]->getY();
    EXPECT_FLOAT_EQ(titleY, 432.0f);
    EXPECT_LT(controls[1]->getY(), titleY);
    // Each column's first row stands 0.6 of the title's font height under the help line, and the
    // rows follow one row font height apart.
    const float top = controls[1]->getY() - 0.6f * 48.0f;
    const float rowHeight = 480.0f / 38.0f;
    for (std::size_t i = KeyMappingMenu::kResetControl; i < controls.size(); ++i) {
        const bool left = i <= 18;
        const std::size_t row = i - (left ? KeyMappingMenu::kResetControl : 19);
        EXPECT_FLOAT_EQ(controls[i]->getX(), left ? 192.0f : 512.0f) << i;
        EXPECT_FLOAT_EQ(controls[i]->getFont().getHeight(), rowHeight);
        EXPECT_NEAR(controls[i]->getY(), top - static_cast<float>(row) * rowHeight, 1e-3f) << i;
    }
    EXPECT_GT(controls.back()->getY(), 0.0f);
}

class QuickKeysMenuTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        for (std::size_t i = 0; i < 20; ++i)
            VariableDatabase::instance().unset(QuickKeysMenu::settingName(i), AccessLevel::Program);
    }
    HUDuiTextField& field(std::size_t i) {
        return static_cast<HUDuiTextField&>(*menu.getControls()[QuickKeysMenu::kFirstField + i]);
    }
    QuickKeysMenu menu;
};

TEST_F(QuickKeysMenuTest, FieldsShowTheSettingsAndStoreThemWhenLeft) {
    VariableDatabase& variables = VariableDatabase::instance();
    EXPECT_EQ(QuickKeysMenu::settingName(0), "quickMessage1");
    EXPECT_EQ(QuickKeysMenu::settingName(9), "quickMessage10");
    EXPECT_EQ(QuickKeysMenu::settingName(10), "quickTeamMessage1");
    EXPECT_EQ(QuickKeysMenu::settingName(19), "quickTeamMessage10");
    EXPECT_EQ(field(0).getLabel(), "Alt-F1");
    EXPECT_EQ(field(19).getLabel(), "Ctrl-F10");

    const std::string longText(45, 'x');
    variables.set("quickMessage2", "go left", AccessLevel::User);
    variables.set("quickTeamMessage10", longText, AccessLevel::User);
    MenuStack::instance().push(&menu);
    EXPECT_EQ(HUDui::getFocus(), &field(0));
    EXPECT_EQ(field(1).getString(), "go left");
    EXPECT_EQ(field(19).getString(), longText) << "a stored text is shown whole";

    // Typing into the first field stops at 40 characters; Enter changes nothing.
    for (int i = 0; i < 41; ++i) EXPECT_TRUE(press(character(static_cast<char>('a' + i % 26))));
    EXPECT_EQ(field(0).getString().size(), 40u);
    EXPECT_TRUE(press(character(KeyCharacters::Enter)));
    EXPECT_EQ(MenuStack::instance().top(), &menu);
    EXPECT_FALSE(variables.isSet("quickMessage1")) << "nothing is stored per key stroke";

    // The second field is emptied.
    EXPECT_TRUE(press(special(SpecialKey::DownArrow)));
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(press(character(KeyCharacters::Backspace)));
    EXPECT_TRUE(press(character(KeyCharacters::Escape)));
    EXPECT_EQ(variables.get("quickMessage1"), field(0).getString());
    EXPECT_FALSE(variables.isSet("quickMessage2"));
    EXPECT_EQ(variables.get("quickTeamMessage10"), longText);
    for (const char* untouched : {"quickMessage3", "quickMessage10", "quickTeamMessage1"})
        EXPECT_FALSE(variables.isSet(untouched)) << untouched;

    // Reopened, the fields follow the settings as they are now.
    variables.set("quickMessage1", "changed", AccessLevel::User);
    MenuStack::instance().push(&menu);
    EXPECT_EQ(field(0).getString(), "changed");
}

TEST_F(QuickKeysMenuTest, TwoColumnsOfFieldsUnderTheirHeadings) {
    menu.onResize(640, 480);
    const auto& controls = menu.getControls();
    const float noticeY = controls[1]->getY();
    EXPECT_LT(noticeY, controls[0]->getY());
    const float headingY = noticeY - 1.5f * 480.0f / 28.0f;
    EXPECT_FLOAT_EQ(controls[2]->getX(), 64.0f);
    EXPECT_FLOAT_EQ(controls[3]->getX(), 384.0f);
    EXPECT_FLOAT_EQ(controls[2]->getY(), headingY);
    EXPECT_FLOAT_EQ(controls[3]->getY(), headingY);
    // Each column's first field stands 0.6 of the title's font height under the headings.
    const float top = headingY - 0.6f * 48.0f;
    for (std::size_t i = 0; i < 20; ++i) {
        const std::size_t row = i % QuickKeysMenu::kMessages;
        EXPECT_FLOAT_EQ(field(i).getX(), i < QuickKeysMenu::kMessages ? 64.0f : 384.0f) << i;
        EXPECT_NEAR(field(i).getY(), top - static_cast<float>(row) * 480.0f / 32.0f, 1e-3f) << i;
    }
}

class SaveWorldMenuTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("save-world-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        MenuStack::instance().push(&menu);
    }
    void TearDown() override {
        MenuFixture::TearDown();
        GameWorld::setCurrentWorld(nullptr);
        VariableDatabase::instance().set(GameVariables::WorldSize, "800.0", AccessLevel::Program);
        std::filesystem::remove_all(folder);
    }
    std::string saveTo(const std::string& name) {
        menu.fileNameField().setString(name);
        EXPECT_TRUE(press(character(KeyCharacters::Enter)));
        return menu.statusLine().getString();
    }

    std::filesystem::path folder;
    SaveWorldMenu menu;
};

TEST_F(SaveWorldMenuTest, WithoutAGameNothingIsWritten) {
    const auto file = folder / "world.vkw";
    EXPECT_EQ(saveTo(file.string()), "No world loaded to save");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(HUDui::getFocus(), &menu.fileNameField());
}

TEST_F(SaveWorldMenuTest, TheStatusSaysWhetherTheFileWasWritten) {
    GameWorld world;
    GameWorld::setCurrentWorld(&world);
    // A world of another size than the default is written with its size, so the file is not empty.
    VariableDatabase::instance().set(GameVariables::WorldSize, "400", AccessLevel::Program);
    const auto file = folder / "world.vkw";
    {
        std::ofstream old(file);
        old << std::string(5000, '#');
    }
    EXPECT_EQ(saveTo(file.string()), "File Saved");
    std::ifstream written(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find('#'), std::string::npos) << "the old file is replaced";
    EXPECT_EQ(saveTo(file.string()), "File Saved");

    // No name, a folder that is not there, a name that is a folder: nothing to write to.
    for (const std::string& name :
         {std::string(), (folder / "missing" / "world.vkw").string(), folder.string()})
        EXPECT_EQ(saveTo(name), "Error saving file") << name;
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));

    // A file that opens but takes no bytes: the failed write is an error, not a save.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(saveTo("/dev/full"), "Error saving file");
    }

    // The status moves to the middle of the menu.
    menu.onResize(640, 480);
    EXPECT_EQ(saveTo(file.string()), "File Saved");
    const HUDuiCaption& status = menu.statusLine();
    EXPECT_FLOAT_EQ(2.0f * status.getX() + status.getFont().getStringWidth(status.getString()), 640.0f);
}

} // namespace
} // namespace vorlak
