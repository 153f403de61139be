// SPDX-License-Identifier: GPL-3.0-or-later
// Popup menus as plain data: the program sets captions, check marks and enabled states, and the
// window shows the menu and calls the chosen item's handler.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TMenuItem {
    std::string Caption; // "-" is a separator
    bool Checked = false;
    bool Enabled = true;
    std::function<void()> OnClick;

    bool IsSeparator() const { return Caption == "-"; }
};

class TPopupMenu {
public:
    // Items keep their addresses for the life of the menu.
    TMenuItem& Add(std::string caption, std::function<void()> onClick = {}) {
        items_.push_back(std::make_unique<TMenuItem>(
            TMenuItem{std::move(caption), false, true, std::move(onClick)}));
        return *items_.back();
    }
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }

private:
    std::vector<std::unique_ptr<TMenuItem>> items_;
};
