#pragma once
// The saves folder of the page lives in memory and is copied to IndexedDB by the page
// (Module.persistSaves in web/index.html). The store asks for that copy after every write it
// committed; elsewhere this does nothing.
namespace ws {

void PersistBrowserSaves();

}  // namespace ws
