#pragma once

/// The words of the help pages: each page's title, where its text column stands and its rows.
///
/// The texts are message-catalogue keys, so they stay exactly as written here, blanks included.
/// The controls page differs from the others: most of its rows name a command, and the page shows
/// the keys bound to it when it is laid out.

#include <span>
#include <string_view>

namespace vorlak {

/// Where a page's text column begins, which is also where its labels end.
enum class HelpColumn {
    Centre, ///< half the width less a twentieth of the height: labels and texts of similar length
    Narrow, ///< a sixth of the height: running text with no labels
    Wide,   ///< 0.35 of the width: long labels
};

/// One row of a page: a label that ends at the text column and a text that starts there; either
/// may be empty, and an empty row stands between paragraphs.
struct HelpRow {
    std::string_view label;
    std::string_view text;
};

struct HelpPageText {
    std::string_view title;
    HelpColumn column;
    std::span<const HelpRow> rows;
};

/// One row of the controls page: its label, and either the command line whose keys it lists or a
/// fixed text.
struct ControlsRow {
    std::string_view label;
    std::string_view text;
    bool isCommand;
};

inline constexpr std::string_view kControlsPageTitle = "Controls";
inline constexpr HelpColumn kControlsPageColumn = HelpColumn::Centre;

/// The controls page's rows, top to bottom.
std::span<const ControlsRow> controlsPageRows();

/// The pages after the controls page, in the order Page Down turns them.
std::span<const HelpPageText> textHelpPages();

} // namespace vorlak
