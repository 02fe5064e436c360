#pragma once

#include <string>
#include <vector>

namespace invoicedesk {

// A dialog laid out in dialog units, as data. The Qt layer converts units to
// pixels with the dialog font's base units (x: average character width / 4,
// y: character height / 8).
enum class ControlKind { Edit, DefaultButton, Button, LeftStatic, RightStatic, CenteredStatic, ListBox };

struct ControlTemplate {
    ControlKind kind = ControlKind::Edit;
    int id = -1;  // -1: no id (static texts)
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string text;
};

struct DialogTemplate {
    std::string name;     // "NEWACCOUNT"
    std::string caption;  // "Start New Account"; empty with hasCaption false
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool hasCaption = true;
    bool hasSystemMenu = true;
    std::vector<ControlTemplate> controls;
};

}  // namespace invoicedesk
