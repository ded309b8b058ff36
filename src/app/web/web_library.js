// The page function that the game's WebAssembly calls (see web_exports.cpp). The page puts its
// handlers on Module.page before the game starts.
mergeInto(LibraryManager.library, {
  bw_page_open_url: function (url) {
    Module['page'].openUrl(UTF8ToString(url));
  },
});
