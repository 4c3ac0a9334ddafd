#pragma once
// The settings home and its four tab pages, under their page names.

namespace luxa::pages {

void registerSettingsPages();

}  // namespace luxa::pages
