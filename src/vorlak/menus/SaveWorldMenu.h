#pragma once

/// Writes the world of the game being played to a text world file, the form the server program
/// reads. The player types a file name and presses Enter; the status line under it says how it
/// went. The name is used as typed, relative to the working directory, with no extension added.

#include "vorlak/menus/MenuDialog.h"

#include <string_view>

namespace vorlak {

class HUDuiCaption;
class HUDuiTextField;

class SaveWorldMenu : public MenuDialog {
public:
    static constexpr std::string_view kTitle = "Save World";
    static constexpr std::string_view kFileNameLabel = "File Name:";
    static constexpr int kMaxFileNameLength = 255;
    static constexpr std::string_view kNoWorld = "No world loaded to save";
    static constexpr std::string_view kSaved = "File Saved";
    static constexpr std::string_view kFailed = "Error saving file";

    SaveWorldMenu();

    MenuKeyHandler* keyHandler() override;
    /// Saves to the typed name and reports the result in the status line.
    void onEnter() override;
    void onResize(int newWidth, int newHeight) override;

    HUDuiTextField& fileNameField() const { return *fileName; }
    HUDuiCaption& statusLine() const { return *status; }

private:
    HUDuiTextField* fileName = nullptr;
    HUDuiCaption* status = nullptr;
};

} // namespace vorlak
