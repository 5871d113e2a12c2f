#pragma once
// The saves folder of the page lives in memory. After every write the store committed it asks
// the page (Module.persistSaves in web/index.html) to keep the folder before the write counts as
// saved: the page copies it into its local storage at once and on to IndexedDB after.
#include <string>

namespace ws {

// "" once the browser keeps the folder as it is now; else why it does not.
std::string PersistBrowserSaves();

}  // namespace ws
