#pragma once

namespace luxa::pages {

// Registers every page of the program under its page name with this thread's
// page factory: the top pages, the mode tabs and their nested pages, the
// special pages and the settings.
void registerProgramPages();

}  // namespace luxa::pages
