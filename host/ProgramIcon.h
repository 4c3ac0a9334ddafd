#pragma once
// The program's icon, as task bars, switchers and the window's own corner show it.

#include <QIcon>

#include <filesystem>

namespace luxa::host {

// The shipped icon image at the sizes desktops ask for, from 16 to 256 pixels.
// Null when the image is missing or unreadable: the window then keeps the
// desktop's generic icon.
QIcon programIcon(const std::filesystem::path& assetDir);

}  // namespace luxa::host
